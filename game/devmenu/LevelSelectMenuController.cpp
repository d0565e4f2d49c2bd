/*
 * Drives the level selection scene's one working control. Creation binds the back button to a
 * handler that loads the debug menu scene. The references arrive through the field names
 * registered here, so renaming a string breaks the link to stored scene data.
 */
#include "game/devmenu/LevelSelectMenuController.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "game/core/SceneName.h"
#include "game/ui/ButtonBinding.h"

namespace encore {

void LevelSelectMenuController::Register(DataRegistry& registry) {
    registry.Component<LevelSelectMenuController>("LevelSelectMenuController")
        .Field("_levelButton", &LevelSelectMenuController::_levelButton)
        .Field("_grid", &LevelSelectMenuController::_grid)
        .Field("_backButton", &LevelSelectMenuController::_backButton);
}

void LevelSelectMenuController::OnCreate() {
    BindButton(_backButton.Get(), *this, &LevelSelectMenuController::OnClickBackButton);
}

void LevelSelectMenuController::OnClickBackButton() { Runtime::Get().LoadScene(std::string(SceneName::DebugMenu)); }

} // namespace encore
