/*
 * Saves, then restarts the main scene either at once or from the loading overlay's callback.
 */
#include "game/ui/MainSceneReload.h"

#include "engine/scene/Runtime.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/SceneName.h"
#include "game/ui/ILoadingOverlay.h"

#include <string>

namespace encore {

void ReloadMainScene() {
    if (SaveDataManager* manager = SaveDataManager::Instance()) manager->Save();
    // It captures nothing, so the overlay can keep it and run it after this function has returned.
    auto restart = [] {
        InGameEvents::Trigger(GameEventType::RestartMainScene);
        Runtime::Get().LoadScene(std::string(SceneName::Main));
    };
    Runtime* runtime = Runtime::Current();
    if (ILoadingOverlay* loading = runtime ? runtime->FindComponent<ILoadingOverlay>() : nullptr)
        loading->Show(0.3f, restart);
    else
        restart();
}

} // namespace encore
