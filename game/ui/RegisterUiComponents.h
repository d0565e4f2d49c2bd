// Registers every component of the game's windows and widgets with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterUiComponents(DataRegistry& registry);

} // namespace encore
