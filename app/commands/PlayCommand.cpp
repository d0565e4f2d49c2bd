// `encore play [--window WxH] [--seed N] [--data-dir D] [--assets D] [--quality 0-3] [--stats]
// [--boot-time]` (also `encore` alone):
// the game in a window, booted like every command that runs it (app/GameBoot.h): any faulty
// asset is printed and exits 1 before the window opens; then the window and renderer, the
// device rating (which picks the quality level unless --quality names one) and the interface,
// then the launch scene, which hands over to "Main". Runs until the window is closed. With
// --stats it prints the quality level in force, the boot time (process start to the first
// presented frame of the home screen's scene) and then the frame rate, frame time and draw counts
// once a second; --boot-time prints the boot time alone and quits at that frame.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/FrameLoop.h"
#include "app/BootClock.h"
#include "app/GameBoot.h"

#include "engine/audio/AudioDeviceOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/DataRegistry.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/RawInput.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameMeter.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SceneName.h"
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

// The game in a window: what the frames need, kept together so the browser can hold it between
// its frames. The window outlives the runtime: the renderer releases its GL objects in a live
// context.
struct PlayState {
    std::unique_ptr<Window> window;
    DataRegistry registry;
    Runtime runtime;
    AudioDeviceOutput* audioDevice = nullptr; ///< the sound device, when one could be opened
    bool printStats = false;                  ///< --stats
    bool quitAfterBoot = false;               ///< --boot-time
    bool bootTimed = false;                   ///< the home screen's first frame was presented
    std::uint64_t printedReadings = 0;

    void SyncScreen() {
        const Vec2 size = window->DrawableSize();
        runtime.GetService<Renderer>().SetScreenSize(size);
        runtime.GetService<UiSystem>().Screen().SetSize(size);
        runtime.GetService<RawInput>().SetScreenSize(size);
    }

    /// One frame of play (events, step, swap); false, once the window was closed, after the
    /// game was told it quits and the sound was stopped.
    bool Frame() {
        SyncScreen();
        if (printStats) PrintStats();
        if (window->RunFrame(runtime, &runtime.GetService<RawInput>()) && !(TimeBoot() && quitAfterBoot)) return true;
        runtime.SendApplicationQuit();
        StopSound();
        return false;
    }

    /// True on the frame the home screen's scene was first presented (the loading overlay's
    /// designed hold over it is not boot work); prints the time since the process began.
    bool TimeBoot() {
        if (bootTimed || runtime.HasPendingSceneLoad() || runtime.ActiveScene().Name() != SceneName::Main) return false;
        bootTimed = true;
        if (printStats || quitAfterBoot) {
            std::printf("boot %.1f ms to the first home-screen frame\n", SecondsSinceProcessStart() * 1000.0);
            std::fflush(stdout);
        }
        return true;
    }

    /// The frame meter's reading, once for each new one (about once a second).
    void PrintStats() {
        const FrameMeter& meter = runtime.GetService<FrameMeter>();
        if (meter.Readings() == printedReadings) return;
        printedReadings = meter.Readings();
        const FrameReading& r = meter.Last();
        const RenderStats& drawn = runtime.GetService<Renderer>().Stats();
        std::printf("fps %.1f  frame %.2f ms  worst %.2f ms  draws %d  instances %d  particles %d\n",
                    r.framesPerSecond, r.meanMs, r.worstMs, drawn.drawCalls, drawn.instances, drawn.particles);
        std::fflush(stdout);
    }

    void StopSound() {
        if (audioDevice) {
            const AudioDeviceStats stats = audioDevice->Stats();
            char line[256];
            std::snprintf(line, sizeof line, "audio: %s; %llu buffers of %.1f ms, longest mix %.3f ms, longest gap %.1f ms, %llu late",
                          audioDevice->Describe().c_str(), static_cast<unsigned long long>(stats.callbacks), stats.bufferMs,
                          stats.longestMixMs, stats.longestGapMs, static_cast<unsigned long long>(stats.lateBuffers));
            Log::Info(line);
        }
        runtime.GetService<AudioSystem>().Shutdown();
    }
};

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

    int quality = -1; // the device rating's
    if (const std::string* q = args.Value("quality")) {
        if (q->size() != 1 || (*q)[0] < '0' || (*q)[0] > '3') {
            std::fprintf(stderr, "encore play: option '--quality' expects 0, 1, 2 or 3, got '%s'\n", q->c_str());
            return 2;
        }
        quality = (*q)[0] - '0';
    }

    auto play = std::make_shared<PlayState>();
    play->printStats = args.Has("stats");
    play->quitAfterBoot = args.Has("boot-time");
    GameBoot boot;
    boot.dataDir = common.dataDir;
    boot.seed = common.seed;
    boot.registerData = RegisterAllData;
    boot.sounds = true;
    boot.soundsInBackground = true; // the first frame does not wait for the music's notes
    boot.beforeLaunch = [&](Runtime& runtime, std::string& hookError) {
        // No sound device is no reason to stop: the game plays on silently.
        auto device = std::make_unique<AudioDeviceOutput>();
        play->audioDevice = device.get();
        std::string audioError;
        if (!runtime.GetService<AudioSystem>().Start(std::move(device), audioError)) {
            play->audioDevice = nullptr;
            Log::Warning("encore play: " + audioError + "; playing without sound");
        }
        WindowOptions windowOptions;
        if (common.windowWidth > 0) {
            windowOptions.width = common.windowWidth;
            windowOptions.height = common.windowHeight;
        }
        play->window = Window::Create(windowOptions, &hookError);
        if (!play->window || !runtime.GetService<Renderer>().Initialize(&hookError)) return false;
        play->window->DescribeGraphics(runtime.GetService<DeviceInfo>());
        AutoQuality::AssessQuality();
        QualitySettings& levels = runtime.GetService<QualitySettings>();
        if (quality >= 0) levels.SetQualityLevel(quality);
        if (play->printStats) {
            std::printf("quality %d (%s)\n", levels.GetQualityLevel(), levels.Current().name.c_str());
        }

        RawInput& input = runtime.GetService<RawInput>();
        UiSystem& ui = runtime.GetService<UiSystem>();
        ui.LoadFont();
        ui.EnableDrawing();
        ui.SetPointerSource([&input] { return PointerOf(input); });
        // Typing in the window reaches the focused text field (the developer menu's fields).
        ui.UsePlatformKeyboard();
        play->SyncScreen();
        return true;
    };
    if (const auto failure = boot.Boot(play->runtime, play->registry, std::move(*folders))) {
        // Faulty assets are printed as they are, one a line; the other steps name the command.
        if (failure->step == GameBoot::Step::Assets) {
            for (const std::string& line : failure->messages) std::fprintf(stderr, "%s\n", line.c_str());
        } else {
            std::fprintf(stderr, "encore play: %s\n", failure->Text().c_str());
        }
        return failure->step == GameBoot::Step::Runtime ? 2 : 1;
    }
    play->window->FrameDelta();
    return RunFrameLoop([play] { return play->Frame(); });
}

const CommandRegistration kPlay({
    "play",
    "play [--window WxH] [--seed N] [--data-dir D] [--assets D] [--quality 0-3] [--stats] [--boot-time]",
    "the game in a window",
    {options::Window(), options::Seed(), options::DataDir(), options::Assets(), options::AssetsRoot(),
     {"quality", true, "Q  quality level 0-3 (default: the device rating's)"},
     {"stats", false, "   print the boot time, then frames per second, frame time and draw counts once a second"},
     {"boot-time", false, "   print the time from process start to the first home-screen frame and quit there"}},
    RunPlay,
});

} // namespace
} // namespace encore::app
