// Registers the finale's components (goal, stage, panels, gauge, fans, stage effects) and the
// enumerations they store with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterFinaleComponents(DataRegistry& registry);

} // namespace encore
