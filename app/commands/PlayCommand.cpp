// `encore play [--window WxH] [--seed N] [--data-dir D] [--assets D] [--stats]` (also `encore` alone):
// the game in a window, booted like every command that runs it (app/GameBoot.h): any faulty
// asset is printed and exits 1 before the window opens; then the window and renderer, the
// device rating and the interface, then the launch scene, which hands over to "Main". Runs
// until the window is closed. With --stats it prints the frame rate, frame time and draw counts
// once a second.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/GameBoot.h"

#include "engine/audio/AudioDeviceOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/DataRegistry.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/RawInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameMeter.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/device/AutoQuality.h"

#include <cstdint>
#include <cstdio>
#include <memory>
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

    // The window outlives the runtime: the renderer releases its GL objects in a live context.
    std::unique_ptr<Window> window;
    DataRegistry registry;
    Runtime runtime;
    const auto syncScreen = [&] {
        const Vec2 size = window->DrawableSize();
        runtime.GetService<Renderer>().SetScreenSize(size);
        runtime.GetService<UiSystem>().Screen().SetSize(size);
        runtime.GetService<RawInput>().SetScreenSize(size);
    };
    GameBoot boot;
    boot.dataDir = common.dataDir;
    boot.seed = common.seed;
    boot.registerData = RegisterAllData;
    boot.sounds = true;
    AudioDeviceOutput* audioDevice = nullptr;
    boot.beforeLaunch = [&](Runtime&, std::string& hookError) {
        // No sound device is no reason to stop: the game plays on silently.
        auto device = std::make_unique<AudioDeviceOutput>();
        audioDevice = device.get();
        std::string audioError;
        if (!runtime.GetService<AudioSystem>().Start(std::move(device), audioError)) {
            audioDevice = nullptr;
            Log::Warning("encore play: " + audioError + "; playing without sound");
        }
        WindowOptions windowOptions;
        if (common.windowWidth > 0) {
            windowOptions.width = common.windowWidth;
            windowOptions.height = common.windowHeight;
        }
        window = Window::Create(windowOptions, &hookError);
        if (!window || !runtime.GetService<Renderer>().Initialize(&hookError)) return false;
        window->DescribeGraphics(runtime.GetService<DeviceInfo>());
        AutoQuality::AssessQuality();

        RawInput& input = runtime.GetService<RawInput>();
        UiSystem& ui = runtime.GetService<UiSystem>();
        ui.LoadFont();
        ui.EnableDrawing();
        ui.SetPointerSource([&input] { return PointerOf(input); });
        // Typing in the window reaches the focused text field (the developer menu's fields).
        ui.UsePlatformKeyboard();
        syncScreen();
        return true;
    };
    if (const auto failure = boot.Boot(runtime, registry, std::move(*folders))) {
        // Faulty assets are printed as they are, one a line; the other steps name the command.
        if (failure->step == GameBoot::Step::Assets) {
            for (const std::string& line : failure->messages) std::fprintf(stderr, "%s\n", line.c_str());
        } else {
            std::fprintf(stderr, "encore play: %s\n", failure->Text().c_str());
        }
        return failure->step == GameBoot::Step::Runtime ? 2 : 1;
    }
    const FrameMeter& meter = runtime.GetService<FrameMeter>();
    const bool printStats = args.Has("stats");
    std::uint64_t printed = 0;
    window->FrameDelta();
    do {
        syncScreen();
        if (printStats && meter.Readings() != printed) {
            printed = meter.Readings();
            const FrameReading& r = meter.Last();
            const RenderStats& drawn = runtime.GetService<Renderer>().Stats();
            std::printf("fps %.1f  frame %.2f ms  worst %.2f ms  draws %d  instances %d  particles %d\n",
                        r.framesPerSecond, r.meanMs, r.worstMs, drawn.drawCalls, drawn.instances, drawn.particles);
            std::fflush(stdout);
        }
    } while (window->RunFrame(runtime, &runtime.GetService<RawInput>()));
    runtime.SendApplicationQuit();
    if (audioDevice) {
        const AudioDeviceStats stats = audioDevice->Stats();
        char line[256];
        std::snprintf(line, sizeof line, "audio: %s; %llu buffers of %.1f ms, longest mix %.3f ms, longest gap %.1f ms, %llu late",
                      audioDevice->Describe().c_str(), static_cast<unsigned long long>(stats.callbacks), stats.bufferMs,
                      stats.longestMixMs, stats.longestGapMs, static_cast<unsigned long long>(stats.lateBuffers));
        Log::Info(line);
    }
    runtime.GetService<AudioSystem>().Shutdown();
    return 0;
}

const CommandRegistration kPlay({
    "play",
    "play [--window WxH] [--seed N] [--data-dir D] [--assets D] [--stats]",
    "the game in a window",
    {options::Window(), options::Seed(), options::DataDir(), options::Assets(), options::AssetsRoot(),
     {"stats", false, "   print frames per second, frame time and draw counts once a second"}},
    RunPlay,
});

} // namespace
} // namespace encore::app
