// Registers every component of the developer menu and the developer scenes with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterDevmenuComponents(DataRegistry& registry);

} // namespace encore
