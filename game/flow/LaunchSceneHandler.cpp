/*
 * Prepares the process and then moves it on to the main scene. InitBeforeSplashScreen has to fill
 * the settings first; OnStart then applies the saved preferences, covers the screen and passes the
 * scene load to the fan pool as a completion action, or runs it itself.
 */
#include "game/flow/LaunchSceneHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/audio/GameSounds.h"
#include "game/config/GameSetting.h"
#include "game/config/LanguageChoice.h"
#include "game/config/SaveDataManager.h"
#include "game/core/SceneName.h"
#include "game/device/Vibration.h"
#include "game/finale/StageFanPool.h"
#include "game/flow/LoadingWindow.h"

namespace encore {

DataErrors LaunchSceneHandler::InitBeforeSplashScreen() { return GameSetting::LoadSettings(); }

void LaunchSceneHandler::Register(DataRegistry& registry) { registry.Component<LaunchSceneHandler>("LaunchSceneHandler"); }

void LaunchSceneHandler::OnStart() {
    SaveDataManager* saves = SaveDataManager::Instance();
    // Without a save manager a fresh SaveData supplies the value, so the switches start as they
    // would for a new record.
    Vibration::SetHapticsActive(saves ? saves->Data().HapticEnabled : SaveData{}.HapticEnabled);
    GameSounds::SetSoundsEnabled(saves ? saves->Data().SoundsEnabled : SaveData{}.SoundsEnabled);
    Time::SetTargetFrameRate(60);
    // The player's own choice, else the system's language when the game has it, else English.
    Localization& localization = Runtime::Get().GetService<Localization>();
    const DeviceInfo& device = Runtime::Get().GetService<DeviceInfo>();
    localization.SetCurrentLanguage(
        StartLanguage(saves ? saves->Data().Language : std::string(), device.Facts().preferredLocales, localization));
    // Shown without a completion, so a later Hide is not dropped, and before the pool starts, so
    // the overlay covers the filling as well as the load.
    if (LoadingWindow* loading = LoadingWindow::Instance()) loading->Show(0.0f);
    auto loadMain = [] { Runtime::Get().LoadScene(std::string(SceneName::Main)); };
    // A launch scene without a fan pool has nothing to fill: Main loads at once.
    if (StageFanPool* pool = StageFanPool::Instance()) {
        pool->Generate(loadMain);
        // The load now belongs to the pool; going on from here would request Main a second time.
        return;
    }
    loadMain();
}

} // namespace encore
