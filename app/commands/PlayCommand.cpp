// `encore play [--window WxH] [--seed N] [--data-dir D] [--assets D]` (also `encore` alone):
// the game in a window. Order of start-up: the settings catalogue (any fault: printed, exit 1),
// the registries and asset folders, the window and renderer, the device rating, then the
// launch scene, which hands over to "Main". Runs until the window is closed.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"

#include "engine/data/DataService.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/RawInput.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/config/GameSetting.h"
#include "game/core/LaunchSceneHandler.h"
#include "game/core/SceneName.h"
#include "game/device/AutoQuality.h"

#include <cstdio>
#include <string>

namespace encore::app {
namespace {

// The UI follows the first touch when there is one, else the mouse.
PointerState PointerOf(const RawInput& input) {
    if (input.TouchCount() > 0) {
        const Touch& touch = input.GetTouch(0);
        return {touch.position, touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled};
    }
    return {input.MousePosition(), input.MouseButton()};
}

int RunPlay(const CommandArgs& args) {
    CommonOptions common;
    std::string error;
    if (!common.Read(args, error)) {
        std::fprintf(stderr, "encore play: %s\n", error.c_str());
        return 2;
    }
    auto folders = common.Folders(error);
    if (!folders) {
        std::fprintf(stderr, "encore play: %s\n", error.c_str());
        return 2;
    }

    DataRegistry registry;
    RegisterAllData(registry);
    // The window outlives the runtime: the renderer releases its GL objects in a live context.
    std::unique_ptr<Window> window;
    Runtime runtime;
    if (!common.dataDir.empty() && !runtime.GetService<DataDirectory>().Set(common.dataDir, &error)) {
        std::fprintf(stderr, "encore play: %s\n", error.c_str());
        return 2;
    }
    Random::Seed(common.seed.value_or(static_cast<std::uint64_t>(runtime.TickMs()) ^ 0x5eedULL));

    // The settings catalogue before anything else: the game does not start on a faulty asset.
    DataService& data = runtime.GetService<DataService>();
    data.Configure(registry, std::move(*folders));
    GameSetting::UseStore(&registry, &data.Settings());
    const std::vector<std::string> faults = LaunchSceneHandler::InitBeforeSplashScreen();
    if (!faults.empty()) {
        for (const std::string& line : faults) std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }

    WindowOptions windowOptions;
    if (common.windowWidth > 0) {
        windowOptions.width = common.windowWidth;
        windowOptions.height = common.windowHeight;
    }
    window = Window::Create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "encore play: %s\n", error.c_str());
        return 1;
    }
    Renderer& renderer = runtime.GetService<Renderer>();
    if (!renderer.Initialize(&error)) {
        std::fprintf(stderr, "encore play: %s\n", error.c_str());
        return 1;
    }
    {
        std::vector<std::string> assetFaults = runtime.GetService<QualitySettings>().Load(data.Folders());
        for (std::string& fault : RenderAssets::LoadMaterials(data.Folders())) assetFaults.push_back(std::move(fault));
        if (!assetFaults.empty()) {
            for (const std::string& line : assetFaults) std::fprintf(stderr, "%s\n", line.c_str());
            return 1;
        }
    }
    window->DescribeGraphics(runtime.GetService<DeviceInfo>());
    AutoQuality::AssessQuality();

    if (const auto languages = data.Folders().Find("localization/languages.json")) {
        std::vector<std::string> localizationFaults;
        runtime.GetService<Localization>().Load(languages->real.parent_path(), &localizationFaults);
    }

    RawInput& input = runtime.GetService<RawInput>();
    UiSystem& ui = runtime.GetService<UiSystem>();
    ui.LoadFont();
    ui.EnableDrawing();
    ui.SetPointerSource([&input] { return PointerOf(input); });
    const auto syncScreen = [&] {
        const Vec2 size = window->DrawableSize();
        renderer.SetScreenSize(size);
        ui.Screen().SetSize(size);
        input.SetScreenSize(size);
    };
    syncScreen();

    if (!runtime.LoadSceneNow(std::string(SceneName::Launch))) {
        std::fprintf(stderr, "encore play: the scene '%s' could not be loaded\n", std::string(SceneName::Launch).c_str());
        return 1;
    }
    window->FrameDelta();
    do {
        syncScreen();
    } while (window->RunFrame(runtime, &input));
    runtime.SendApplicationQuit();
    return 0;
}

const CommandRegistration kPlay({
    "play",
    "play [--window WxH] [--seed N] [--data-dir D] [--assets D]",
    "the game in a window",
    {options::Window(), options::Seed(), options::DataDir(), options::Assets(), options::AssetsRoot()},
    RunPlay,
});

} // namespace
} // namespace encore::app
