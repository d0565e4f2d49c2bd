// Registers the device folder's components with the data registry.
#pragma once

namespace encore {

class DataRegistry;

/// AutoQualityCamera.
void RegisterDeviceComponents(DataRegistry& registry);

} // namespace encore
