/*
 * Passes one registry on to four components, each of which adds its own type name and any fields;
 * a new flow component needs its call here too.
 */
#include "game/flow/RegisterFlowComponents.h"

#include "game/flow/GameManager.h"
#include "game/flow/LaunchSceneHandler.h"
#include "game/flow/LaunchWindowHandler.h"
#include "game/flow/LoadingWindow.h"

namespace encore {

void RegisterFlowComponents(DataRegistry& registry) {
    GameManager::Register(registry);
    LaunchSceneHandler::Register(registry);
    LaunchWindowHandler::Register(registry);
    LoadingWindow::Register(registry);
}

} // namespace encore
