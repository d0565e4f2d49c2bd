/*
 * Passes the registry to the Register method of each camera component in turn, where each one adds
 * its own type name and whatever fields it exposes to data.
 */
#include "game/camera/RegisterCameraComponents.h"

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraMovableArea.h"
#include "game/camera/CameraPhasePunch.h"
#include "game/camera/CameraRigController.h"
#include "game/camera/FixedScale.h"
#include "game/character/CharacterCore.h"

namespace encore {

void RegisterCameraComponents(DataRegistry& registry) {
    CameraRigController::Register(registry);
    CameraMovableArea::Register(registry);
    FixedScale::Register(registry);
    CameraPhasePunch::Register(registry);
}

} // namespace encore
