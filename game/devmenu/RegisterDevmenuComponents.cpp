/*
 * Passes one registry through the static Register method of each developer menu component in turn.
 * The component type and its field names are declared inside those methods, so this list only
 * decides which types are known. A new component needs its own call here as well.
 */
#include "game/devmenu/RegisterDevmenuComponents.h"

#include "game/devmenu/DebugCameraView.h"
#include "game/devmenu/DebugColorPreviewButton.h"
#include "game/devmenu/DebugGeneralView.h"
#include "game/devmenu/DebugMenuController.h"
#include "game/devmenu/DebugObjectView.h"
#include "game/devmenu/DebugSelectLanguageMenu.h"
#include "game/devmenu/DebugUIView.h"
#include "game/devmenu/DebugWindowHandler.h"
#include "game/devmenu/LevelSelectMenuController.h"

namespace encore {

void RegisterDevmenuComponents(DataRegistry& registry) {
    DebugWindowHandler::Register(registry);
    DebugGeneralView::Register(registry);
    DebugUIView::Register(registry);
    DebugCameraView::Register(registry);
    DebugObjectView::Register(registry);
    DebugColorPreviewButton::Register(registry);
    DebugMenuController::Register(registry);
    LevelSelectMenuController::Register(registry);
    DebugSelectLanguageMenu::Register(registry);
}

} // namespace encore
