#include "app/GameBoot.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localization.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/SpriteAtlasCache.h"
#include "game/audio/MusicDirector.h"
#include "game/character/CharacterPopularity.h"
#include "game/config/GameSetting.h"
#include "game/core/SceneName.h"
#include "game/flow/LaunchSceneHandler.h"

namespace encore::app {

std::string GameBoot::Failure::Text() const {
    std::string text;
    for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
    return text;
}

bool GameBoot::PrepareRuntime(Runtime& runtime, std::string& error) const {
    if (headless) {
        runtime.SetHeadless(true);
        Log::SetQuiet(true);
    }
    if (!dataDir.empty() && !runtime.GetService<DataDirectory>().Set(dataDir, &error)) return false;
    // The interface's drawn sprites are kept between runs (shared by every save folder: the
    // file is keyed by what the sprites are drawn from).
    runtime.GetService<SpriteAtlasCache>().SetFolder(DataDirectory::PlatformCache());
    Random::Seed(seed.value_or(static_cast<std::uint64_t>(runtime.TickMs()) ^ 0x5eedULL));
    return true;
}

DataErrors GameBoot::LoadRenderData(Runtime& runtime, const AssetFolders& folders) {
    DataErrors faults = runtime.GetService<QualitySettings>().Load(folders);
    faults.Append(RenderAssets::LoadMaterials(folders));
    faults.Append(RenderAssets::LoadModels(folders));
    return faults;
}

std::optional<GameBoot::Failure> GameBoot::Boot(Runtime& runtime, DataRegistry& registry, AssetFolders folders) const {
    std::string error;
    if (!PrepareRuntime(runtime, error)) return Failure{Step::Runtime, {error}};
    // One game per data folder: a second one would race the first one's saves.
    if (!runtime.GetService<KeyValueStore>().Claim(error)) return Failure{Step::Runtime, {error}};
    if (registerData) registerData(registry);

    // The settings catalogue first, then what the renderer and the interface read: the game does
    // not start on a faulty asset, and every fault is reported at once.
    DataService& data = runtime.GetService<DataService>();
    data.Configure(registry, std::move(folders));
    GameSetting::UseStore(&registry, &data.Settings());
    DataErrors faults = LaunchSceneHandler::InitBeforeSplashScreen();
    faults.Append(LoadRenderData(runtime, data.Folders()));
    if (const auto languages = data.Folders().Find("localization/languages.json"))
        runtime.GetService<Localization>().Load(languages->real.parent_path(), &faults);
    if (sounds) {
        runtime.GetService<AudioSystem>().Load(data.Folders(), faults,
                                               soundsInBackground ? SoundLibrary::Synthesis::Background : SoundLibrary::Synthesis::Now);
    }
    if (!faults.Empty()) return Failure{Step::Assets, faults.Lines()};
    // The music follows the character's popularity, which sits above the sound in the layers.
    MusicDirector::SetPhaseReader([] { return static_cast<int>(CharacterPopularity::CurrentPopularityPhase); });

    if (beforeLaunch && !beforeLaunch(runtime, error)) return Failure{Step::BeforeLaunch, {error}};
    if (!runtime.LoadSceneNow(std::string(SceneName::Launch)))
        return Failure{Step::LaunchScene, {"the scene '" + std::string(SceneName::Launch) + "' could not be loaded"}};
    return std::nullopt;
}

} // namespace encore::app
