/*
 * Fills one DataRegistry with what the linked libraries declare, by calling each library's
 * registration function in a fixed order. It keeps no state of its own; everything goes into the
 * registry the caller passes. GameBoot::Boot runs it through its registerData hook, before the
 * registry is handed to the DataService and before assets are read, so what the assets name has to
 * be registered by then.
 */
#include "app/DataRegistration.h"

#include "engine/anim/AnimData.h"
#include "engine/data/DataRegistry.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/ui/UiData.h"
#include "engine/vcam/VcamData.h"
#include "game/audio/RegisterAudioComponents.h"
#include "game/camera/RegisterCameraComponents.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/config/ConfigData.h"
#include "game/course/RegisterCourseComponents.h"
#include "game/device/RegisterDeviceComponents.h"
#include "game/devmenu/RegisterDevmenuComponents.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/RegisterInputComponents.h"
#include "game/level/RegisterLevelComponents.h"
#include "game/shop/RegisterShopComponents.h"
#include "game/ui/RegisterUiComponents.h"

namespace encore::app {

// The one place where libraries add their registration function when they join the app (and
// their target in app/CMakeLists.txt): engine libraries first, then the game's.
void RegisterAllData(DataRegistry& registry) {
    RegisterPhysicsData(registry);
    RegisterRenderData(registry);
    RegisterAnimData(registry);
    RegisterUiData(registry);
    RegisterVcamData(registry);
    // The calls from here on come from headers under game/, the ones above from engine/; a new
    // engine library belongs above this line.
    RegisterConfigData(registry);
    RegisterInputComponents(registry);
    RegisterLevelComponents(registry);
    RegisterCourseComponents(registry);
    RegisterCharacterComponents(registry);
    RegisterFlowComponents(registry);
    RegisterCameraComponents(registry);
    RegisterFinaleComponents(registry);
    RegisterDeviceComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiComponents(registry);
    RegisterShopComponents(registry);
    RegisterDevmenuComponents(registry);
}

} // namespace encore::app
