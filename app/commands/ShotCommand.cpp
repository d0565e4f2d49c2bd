// `encore shot --at T[,T...] --out PREFIX [sim options]`: runs headless, renders offscreen and
// writes a PNG of the frame at each simulated time T (seconds) to PREFIX_<milliseconds>ms.png.
// With any of the sim options (--runs, --policy, --input, ...) it films the game played by the
// headless driver exactly as `encore sim` plays it; without them, the engine's showcase scene
// (assets/scenes/Showcase.json): sky, fog, a light with shadows, primitives and merged models,
// particle effects and 3D text.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/GameBoot.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"
#include "engine/ui/UiSystem.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/math/NumberText.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace encore::app {
namespace {

// At 1/60 s a frame this is 216000 steps. The error text in ParseTimes spells out the same limit
// and has to change with it.
constexpr double kMaxShotTime = 3600.0; // an hour of simulated time at most

/// Parses "T[,T...]" (seconds, 0..3600); false with `error` set on anything else.
bool ParseTimes(const std::string& text, std::vector<double>& out, std::string& error) {
    // The loop also runs when start equals the size, so the empty piece after a trailing comma is
    // checked too. For "2,0.5" the pieces are "2" (start 0, comma 1) and "0.5" (start 2, no comma,
    // so the size 5 stands in); start then becomes 6 and the loop ends.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        double value = 0.0;
        // The finite test is needed for NaN, which compares false against both limits and would
        // otherwise pass the range check.
        if (!number_text::ReadWhole(part, value) || !std::isfinite(value) ||
            value < 0.0 || value > kMaxShotTime) {
            error = "option '--at' expects times in seconds from 0 to 3600 separated by commas, got '" + text + "'";
            return false;
        }
        out.push_back(value);
        start = comma + 1;
    }
    // The filming loops only step forward, so the times must ascend: "2,0.5" is filmed as 0.5,
    // then 2. A repeated time would only write the same file again.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

/// The scene `encore shot` films when it does not film the game (assets/scenes/Showcase.json).
constexpr const char* kShowcaseScene = "Showcase";

/// Reads the screen and writes PREFIX_<ms>ms.png; false (reported) when the file cannot be written.
bool WriteFrame(Renderer& renderer, Vec2 size, double t, const std::string& out) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const std::vector<std::uint8_t> pixels = renderer.ReadScreen();
    const std::string file = out + "_" + std::to_string(static_cast<long long>(std::llround(t * 1000.0))) + "ms.png";
    if (!WritePng(file, w, h, pixels, RowOrder::BottomUp)) { // GL rows run bottom to top
        std::fprintf(stderr, "encore shot: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

/// Films the game as the headless driver plays it, with the renderer and the interface drawing.
int FilmGame(const SimOptions& sim, Window& window, int quality, const std::vector<double>& times, const std::string& out) {
    // The session is local while the window belongs to the caller, so the session and its renderer
    // are gone before the GL context is. With --events the event lines go to stdout, the same
    // stream that carries the names of the written files.
    SimSession session(sim, app::RegisterAllData, sim.events ? stdout : nullptr);
    const Vec2 size = window.DrawableSize();
    session.SetScreenSize(size);
    // The hook has to be set before Boot, which runs it. It captures size and quality by
    // reference; both live until this function returns, longer than the session needs them.
    session.SetBeforeLaunch([&](Runtime& runtime, std::string& error) {
        Renderer& renderer = runtime.GetService<Renderer>();
        if (!renderer.Initialize(&error)) return false;
        // Drawing is left to the loop below, which asks for a frame only at the requested times.
        renderer.SetAutoRender(false);
        renderer.SetScreenSize(size);
        runtime.GetService<QualitySettings>().SetQualityLevel(quality);
        UiSystem& ui = runtime.GetService<UiSystem>();
        ui.LoadFont();
        ui.EnableDrawing();
        return true;
    });
    std::string error;
    if (!session.Boot(error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    Runtime& runtime = session.GetRuntime();
    int failures = 0;
    for (double t : times) {
        // Steps to the first frame at or after t. If Step returns false sooner, the loop ends and
        // the picture shows the state reached so far; later times still get their own file.
        while (runtime.gameTime + 1e-9 < t && session.Step()) {
        }
        runtime.GetService<Renderer>().RenderFrame();
        // The interface goes over the scene, as in a frame of the game.
        runtime.GetService<UiSystem>().Draw();
        // A failed write adds 1 and filming goes on, so one bad file costs only that picture and
        // shows in the exit code at the end.
        failures += !WriteFrame(runtime.GetService<Renderer>(), size, t, out);
    }
    // Saved only after the last picture, when the session has been stepped as far as it will go.
    // If the recording fails, the audio is not attempted.
    if (!session.SaveRecording(error) || !session.SaveAudio(error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    return failures ? 1 : 0;
}

int RunShot(const CommandArgs& args) {
    CommonOptions common;
    std::string error;
    if (!common.Read(args, error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 2;
    }
    const std::string* at = args.Value("at");
    const std::string* out = args.Value("out");
    std::vector<double> times;
    if (!at || !out) {
        std::fprintf(stderr, "encore shot: --at T[,T...] and --out PREFIX are required\n");
        return 2;
    }
    if (!ParseTimes(*at, times, error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 2;
    }
    if (out->empty() || out->back() == '/') {
        std::fprintf(stderr, "encore shot: option '--out' expects a file name prefix, got '%s'\n", out->c_str());
        return 2;
    }
    int quality = 3;
    if (const std::string* q = args.Value("quality")) {
        if (q->size() != 1 || (*q)[0] < '0' || (*q)[0] > '3') {
            std::fprintf(stderr, "encore shot: option '--quality' expects 0, 1, 2 or 3, got '%s'\n", q->c_str());
            return 2;
        }
        quality = (*q)[0] - '0';
    }
    SimOptions sim;
    if (!sim.Read(args, error)) return BadFlags("shot", error);
    bool filmsGame = false;
    for (const OptionDef& d : SimOptions::Definitions()) {
        filmsGame = filmsGame || (args.Has(d.name) && d.name != "seed" && d.name != "assets" && d.name != "assets-root");
    }
    const std::filesystem::path parent = std::filesystem::path(*out).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        std::fprintf(stderr, "encore shot: the folder '%s' of --out does not exist\n", parent.string().c_str());
        return 1;
    }

    WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.resizable = false;
    if (common.windowWidth > 0) {
        windowOptions.width = common.windowWidth;
        windowOptions.height = common.windowHeight;
    }
    std::unique_ptr<Window> window = Window::Create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    if (filmsGame) return FilmGame(sim, *window, quality, times, *out);
    DataRegistry registry; // outlives the runtime, whose scene holds the components it describes
    Runtime runtime;
    GameBoot boot;
    boot.headless = true;
    boot.seed = common.seed.value_or(1);
    if (!boot.PrepareRuntime(runtime, error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    Renderer& renderer = runtime.GetService<Renderer>();
    if (!renderer.Initialize(&error)) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 1;
    }
    renderer.SetAutoRender(false);
    renderer.SetScreenSize(window->DrawableSize());
    // Designer data: the quality levels, the material and model files, and the showcase scene.
    const auto folders = common.Folders(error);
    if (!folders) {
        std::fprintf(stderr, "encore shot: %s\n", error.c_str());
        return 2;
    }
    RegisterAllData(registry);
    runtime.GetService<DataService>().Configure(registry, *folders);
    const std::vector<std::string> faults = GameBoot::LoadRenderData(runtime, *folders).Lines();
    for (const std::string& fault : faults) std::fprintf(stderr, "encore shot: %s\n", fault.c_str());
    if (!faults.empty()) return 1;
    runtime.GetService<QualitySettings>().SetQualityLevel(quality);
    // The scene's faults are logged as it loads; any of them stops the shot.
    const std::uint64_t errorsBefore = Log::ErrorCount();
    if (!runtime.LoadSceneNow(kShowcaseScene) || Log::ErrorCount() != errorsBefore) {
        std::fprintf(stderr, "encore shot: the scene '%s' could not be loaded\n", kShowcaseScene);
        return 1;
    }

    const Vec2 size = window->DrawableSize();
    int failures = 0;
    for (double t : times) {
        // Frames of exactly 1/60 s until the simulated time reaches t.
        while (runtime.gameTime + 1e-9 < t) runtime.StepHeadless();
        renderer.RenderFrame();
        failures += !WriteFrame(renderer, size, t, *out);
    }
    runtime.SendApplicationQuit();
    renderer.Shutdown(); // while the window's GL context is alive
    return failures ? 1 : 0;
}

// Appends the sim options to the command's own, so Parse accepts both sets and RunShot can pass
// the same arguments to CommonOptions and SimOptions.
std::vector<OptionDef> ShotOptions(std::vector<OptionDef> own) {
    for (OptionDef& d : SimOptions::Definitions()) own.push_back(std::move(d));
    return own;
}

// Built during static initialisation, before main, and so is its option list: what ShotOptions
// calls must not depend on globals of other files that may not be initialised yet.
const CommandRegistration kShot({
    "shot",
    "shot --at T[,T...] --out PREFIX [--quality 0-3] [--window WxH] [sim options: --runs N --policy P --seed N "
    "--data-dir D --assets D --input F --record F --max-seconds S --events --audio-out F.wav]",
    "renders a headless run offscreen and writes PNG frames at the given simulated times",
    ShotOptions({{"at", true, "T[,T...]  simulated times in seconds"},
     {"out", true, "PREFIX  files are written as PREFIX_<ms>ms.png"},
     {"quality", true, "Q  quality level 0-3 (default 3)"},
     options::Window()}),
    RunShot,
});

} // namespace
} // namespace encore::app
