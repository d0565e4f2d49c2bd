/*
 * Registers the flow components with the data registry by calling each one's own Register; a new
 * flow component needs its call added here.
 */
#include "game/core/RegisterFlowComponents.h"

#include "game/core/GameManager.h"
#include "game/core/LaunchSceneHandler.h"
#include "game/core/LaunchWindowHandler.h"
#include "game/core/LoadingWindow.h"

namespace encore {

void RegisterFlowComponents(DataRegistry& registry) {
    GameManager::Register(registry);
    LaunchSceneHandler::Register(registry);
    LaunchWindowHandler::Register(registry);
    LoadingWindow::Register(registry);
}

} // namespace encore
