// `encore watch [--runs N] [--policy P] [--input F] [--seed N] ...`: the runs of `encore sim`
// played in a window at 60 frames per second, for watching the autoplay or a recorded input (the
// browser page's `?watch=P`). Each frame is one fixed 1/60 s step, so a run goes exactly as it
// does headless; it prints the same result lines and closing summary, and the window closes
// when the last run ends. The window keeps the size it opened with.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/FrameLoop.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/device/AutoQuality.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace encore::app {
namespace {

// The session and its window, kept together between frames. The window outlives the session's
// runtime: the renderer releases its GL objects in a live context.
struct WatchState {
    std::unique_ptr<Window> window;
    std::unique_ptr<SimSession> session;
    SessionSummary summary;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    /// One frame: events, a session step unless the application is in the background, the
    /// result lines of runs that ended, the swap. False once the window closed or the runs ended.
    bool Frame() {
        if (!window->PumpEvents(session->GetRuntime(), nullptr)) return false;
        bool more = true;
        if (!window->Paused()) {
            more = session->Step();
            PrintResults();
        }
        window->SwapBuffers();
        if (!more) PrintSummary();
        return more;
    }

    void PrintResults() {
        for (const RunResult& r : session->TakeResults()) {
            summary.Add(r);
            std::printf("%s\n", (session->Options().json ? ResultJson(r) : ResultText(r)).c_str());
        }
        std::fflush(stdout);
    }

    void PrintSummary() {
        summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s\n", summary.Line(session->Options().json).c_str());
        std::string error;
        if (!session->SaveRecording(error)) std::fprintf(stderr, "encore watch: %s\n", error.c_str());
        std::fflush(stdout);
    }
};

int RunWatch(const CommandArgs& args) {
    SimOptions options;
    std::string error;
    if (!options.Read(args, error)) return BadFlags("watch", error);
    if (!options.common.Folders(error)) return BadFlags("watch", error);

    auto watch = std::make_shared<WatchState>();
    WindowOptions windowOptions;
    windowOptions.resizable = false;
    if (options.common.windowWidth > 0) {
        windowOptions.width = options.common.windowWidth;
        windowOptions.height = options.common.windowHeight;
    }
    watch->window = Window::Create(windowOptions, &error);
    if (!watch->window) {
        std::fprintf(stderr, "encore watch: %s\n", error.c_str());
        return 1;
    }
    const Vec2 size = watch->window->DrawableSize();
    watch->session = std::make_unique<SimSession>(options, RegisterAllData, stdout);
    watch->session->SetScreenSize(size);
    Window* window = watch->window.get();
    watch->session->SetBeforeLaunch([window, size](Runtime& runtime, std::string& hookError) {
        Renderer& renderer = runtime.GetService<Renderer>();
        if (!renderer.Initialize(&hookError)) return false;
        renderer.SetScreenSize(size);
        window->DescribeGraphics(runtime.GetService<DeviceInfo>());
        AutoQuality::AssessQuality();
        UiSystem& ui = runtime.GetService<UiSystem>();
        ui.LoadFont();
        ui.EnableDrawing();
        return true;
    });
    if (!watch->session->Boot(error)) {
        std::fprintf(stderr, "encore watch: %s\n", error.c_str());
        return 1;
    }
    return RunFrameLoop([watch] { return watch->Frame(); });
}

const CommandRegistration kWatch({
    "watch",
    "watch --runs N [--policy none|straight|random|greedy] [--seed N] [--window WxH] [--data-dir D] [--assets D] "
    "[--input F] [--record F] [--max-seconds S] [--events] [--json]",
    "the runs of sim played in a window at 60 frames per second; the same result lines",
    [] {
        std::vector<OptionDef> definitions = SimOptions::Definitions();
        definitions.push_back(options::Window());
        return definitions;
    }(),
    RunWatch,
});

} // namespace
} // namespace encore::app
