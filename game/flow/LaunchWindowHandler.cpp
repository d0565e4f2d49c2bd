/*
 * Hands the reload of the main scene to the loading overlay as its completion. With a duration of
 * 0 that completion runs inside Show itself, after the alpha is set to 1.
 */
#include "game/flow/LaunchWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "game/flow/LoadingWindow.h"
#include "game/ui/MainSceneReload.h"

namespace encore {

void LaunchWindowHandler::Register(DataRegistry& registry) {
    registry.Component<LaunchWindowHandler>("LaunchWindowHandler");
}

void LaunchWindowHandler::OnStart() {
    if (LoadingWindow* loading = LoadingWindow::Instance())
        loading->Show(0.0f, [] { ReloadMainScene(); });
    else
        ReloadMainScene();
}

} // namespace encore
