// Registers the character's components (core, popularity, movers, ground probe, presentation,
// popularity gauge) with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterCharacterComponents(DataRegistry& registry);

} // namespace encore
