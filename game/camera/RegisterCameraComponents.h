// Registers the camera rig's components with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterCameraComponents(DataRegistry& registry);

} // namespace encore
