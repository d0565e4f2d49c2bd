// Registers the input folder's components with the data registry.
#pragma once

namespace encore {

class DataRegistry;

/// InputManager.
void RegisterInputComponents(DataRegistry& registry);

} // namespace encore
