/*
 * Passes the registry on to the one component type registered here.
 */
#include "game/device/RegisterDeviceComponents.h"

#include "game/device/AutoQualityCamera.h"

namespace encore {

void RegisterDeviceComponents(DataRegistry& registry) { AutoQualityCamera::Register(registry); }

} // namespace encore
