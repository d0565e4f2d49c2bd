// Drawn frames of the game: the shipped game played by the greedy policy (as `encore watch`
// does) in an offscreen 540 x 960 window, at quality levels 2 and 3, in three stretches of a
// run: the course (from a run's start, after its first frames, to the goal or a fall), the
// finale (from the goal over the bonus panels and the stage to the dive's end) and the result
// window (from the dive's end, the window fading in over the stage, to the next level's start).
// Each timed iteration is one frame of the stretch, stepped and drawn to the end (glFinish
// counts the software rasteriser's work too); the frames outside the stretch are stepped outside
// the timing. Reports frames per second, the draw counts of the last timed frame and the heap
// allocations per timed frame: all of them ("allocs/frame"), those made while the frame is drawn
// (the scene and the interface: "draw allocs/frame") and, of those, the ones the GL driver asks
// for itself ("driver allocs/frame"; a software rasteriser's vertex pipeline allocates for each
// draw, and its shader compiler for each drawing state it meets first). Run it with
// LP_NUM_THREADS=1 pinned to one core for the single-core figure. Budgets in every stretch: 60
// frames per second at the default level (2) and 30 at level 3; no allocation of Encore's own
// while a steady course frame is drawn (draw less driver allocations: 0).
#include "app/DataRegistration.h"
#include "app/sim/SimSession.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameEventType.h"
#include "game/core/InGameEvents.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <link.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using encore::app::PolicyKind;
using encore::app::SimOptions;
using encore::app::SimSession;

// Counts apart the allocations of the loaded GL driver's code: Mesa's driver ("*_dri.so" or
// "libgallium*") and the shader compiler it builds its pipelines with ("libLLVM*").
void CountDriverApart() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name ? info->dlpi_name : "";
            if (!std::strstr(name, "_dri.so") && !std::strstr(name, "libgallium") && !std::strstr(name, "libLLVM")) return 0;
            std::uintptr_t begin = 0, end = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const std::uintptr_t at = info->dlpi_addr + segment.p_vaddr;
                begin = begin ? std::min(begin, at) : at;
                end = std::max(end, at + segment.p_memsz);
            }
            if (begin) encore::test::CountCallersApart(begin, end);
            return 0;
        },
        nullptr);
}

// Frames after a run's start before its course frames count (the start's one-off work is over).
constexpr std::uint64_t kSettleFrames = 120;

/// The stretches of a run a benchmark times.
enum class Stretch { Course, Finale, Result };

// The game in its window, with marks around the drawing of each frame and the stretch of the
// run it is in read from the event bus.
struct DrawnGame {
    std::unique_ptr<encore::Window> window;
    fs::path dataDir;
    std::unique_ptr<SimSession> session;
    std::string error;
    encore::InGameEvents::Observer sessionObserver;
    /// The stretch the game is in; none between a fall or the next level's start and a run's start.
    std::optional<Stretch> stretch;
    std::uint64_t startFrame = 0;
    /// Allocations while the last frame was drawn, and the GL driver's among them.
    std::uint64_t drawStart = 0, drawAllocs = 0, driverStart = 0, driverAllocs = 0;

    explicit DrawnGame(int quality) {
        encore::WindowOptions windowOptions;
        windowOptions.offscreen = true;
        windowOptions.resizable = false;
        window = encore::Window::Create(windowOptions, &error);
        if (!window) return;
        CountDriverApart();
        dataDir = fs::temp_directory_path() / ("encore-bench-drawn-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(dataDir / "SaveData.json") << "{\"ClearCount\": 20}";
        SimOptions options;
        options.common.seed = 1;
        options.common.dataDir = dataDir.string();
        options.common.assetsRoot = std::string(ENCORE_SOURCE_DIR) + "/assets";
        options.policy = PolicyKind::Greedy;
        options.runs = 1000000;
        session = std::make_unique<SimSession>(options, encore::app::RegisterAllData);
        const encore::Vec2 size = window->DrawableSize();
        session->SetScreenSize(size);
        session->SetBeforeLaunch([this, quality, size](encore::Runtime& runtime, std::string& hookError) {
            // Hooks run in the order they were added: these two bracket the scene's and the
            // interface's drawing.
            runtime.AddHook(encore::FramePhase::Render, [this] {
                drawStart = encore::test::AllocationCount();
                driverStart = encore::test::ApartAllocationCount();
            });
            encore::Renderer& renderer = runtime.GetService<encore::Renderer>();
            if (!renderer.Initialize(&hookError)) return false;
            renderer.SetScreenSize(size);
            window->DescribeGraphics(runtime.GetService<encore::DeviceInfo>());
            runtime.GetService<encore::QualitySettings>().SetQualityLevel(quality);
            encore::UiSystem& ui = runtime.GetService<encore::UiSystem>();
            ui.LoadFont();
            ui.EnableDrawing();
            runtime.AddHook(encore::FramePhase::Render, [this] {
                glFinish();
                drawAllocs = encore::test::AllocationCount() - drawStart;
                driverAllocs = encore::test::ApartAllocationCount() - driverStart;
            });
            return true;
        });
        if (!session->Boot(error)) {
            session.reset();
            return;
        }
        sessionObserver = encore::InGameEvents::SetObserver(
            [this](std::string_view channel, std::string_view event, std::int32_t value) { Observe(channel, event, value); });
    }
    ~DrawnGame() {
        if (session) encore::InGameEvents::SetObserver(std::move(sessionObserver));
        session.reset();
        window.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    bool In(Stretch wanted) const {
        return stretch == wanted && (wanted != Stretch::Course || session->Frame() >= startFrame + kSettleFrames);
    }

    void Observe(std::string_view channel, std::string_view event, std::int32_t value) {
        if (sessionObserver) sessionObserver(channel, event, value);
        if (channel != encore::InGameEvents::ChannelName<encore::GameEventType>()) return;
        switch (static_cast<encore::GameEventType>(value)) {
        case encore::GameEventType::LevelStart:
            stretch = Stretch::Course;
            startFrame = session->Frame();
            break;
        case encore::GameEventType::PlayerReachGoal: stretch = Stretch::Finale; break;
        case encore::GameEventType::NeedsShowResult: stretch = Stretch::Result; break;
        case encore::GameEventType::PlayerDeath:
        case encore::GameEventType::RestartMainScene: stretch.reset(); break;
        default: break;
        }
    }
};

void DrawnFrames(benchmark::State& state, Stretch stretch) {
    encore::Log::SetQuiet(true);
    DrawnGame game(static_cast<int>(state.range(0)));
    if (!game.session) {
        state.SkipWithError(("the game does not start: " + game.error.substr(0, 300)).c_str());
        return;
    }
    std::uint64_t frameAllocs = 0, drawAllocs = 0, driverAllocs = 0;
    for (auto _ : state) {
        if (!game.In(stretch)) {
            state.PauseTiming();
            while (!game.In(stretch)) game.session->Step();
            state.ResumeTiming();
        }
        const std::uint64_t before = encore::test::AllocationCount();
        game.session->Step();
        frameAllocs += encore::test::AllocationCount() - before;
        drawAllocs += game.drawAllocs;
        driverAllocs += game.driverAllocs;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = static_cast<double>(frameAllocs) / frames;
    state.counters["draw allocs/frame"] = static_cast<double>(drawAllocs) / frames;
    state.counters["driver allocs/frame"] = static_cast<double>(driverAllocs) / frames;
    const encore::RenderStats& drawn = game.session->GetRuntime().GetService<encore::Renderer>().Stats();
    state.counters["draw_calls"] = drawn.drawCalls;
    state.counters["instances"] = drawn.instances;
    state.counters["particles"] = drawn.particles;
}
void BM_DrawnCourseFrame(benchmark::State& state) { DrawnFrames(state, Stretch::Course); }
void BM_DrawnFinaleFrame(benchmark::State& state) { DrawnFrames(state, Stretch::Finale); }
void BM_DrawnResultFrame(benchmark::State& state) { DrawnFrames(state, Stretch::Result); }
BENCHMARK(BM_DrawnCourseFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_DrawnFinaleFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);
BENCHMARK(BM_DrawnResultFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

} // namespace

BENCHMARK_MAIN();
