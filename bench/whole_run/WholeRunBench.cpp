// Whole headless runs on the shipped assets (plus an optional overlay: `--assets D`).
//   BM_GreedyRandomLevel/N    frames of a random (non-tutorial) level of N course segments
//                             (6, the shipped length, 24 and 48) played by the greedy policy, run
//                             after run; items per second = simulated frames/s.
//   BM_StraightSteadyFrames   frames of runs played straight, run after run.
// Both report allocations per frame while the runner runs (from two seconds after the start
// until death or the goal line): "run allocs/frame" over all those frames, split into frames in
// which the event bus delivered something ("event-frame") and frames in which it did not
// ("quiet-frame"). "allocs/frame" counts every frame, level builds and windows included.
// "run frames/s" is the frame rate over those running frames alone, in this thread's processor
// time (as items per second are) from the first to the last frame of each stretch of running:
// items per second take the whole session (level builds, windows and the runs' first two
// seconds included), this figure the cost of a frame while the runner runs.
// Allocations are every heap allocation, the libraries' mallocs included. Budgets: at least
// 25,000 simulated frames per second at 6 segments and 20,000 at 24 on one core; no allocation
// per running frame.
#include "app/DataRegistration.h"
#include "app/sim/SimSession.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameEventType.h"
#include "game/core/InGameEvents.h"
#include "game/flow/GameManager.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using encore::app::PolicyKind;
using encore::app::SimOptions;
using encore::app::SimSession;

std::string g_overlay; // --assets D

// An overlay folder: the given one (--assets) with the main scene's course length set to
// `segments` (0 keeps the scene as it is).
fs::path CourseOverlay(const fs::path& folder, int segments) {
    fs::create_directories(folder / "scenes");
    if (!g_overlay.empty()) fs::copy(g_overlay, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (segments <= 0) return folder;
    const fs::path own = fs::path(g_overlay) / "scenes" / "Main.json";
    const fs::path scene = !g_overlay.empty() && fs::exists(own) ? own : fs::path(ENCORE_SOURCE_DIR) / "assets/scenes/Main.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    const std::regex count("\"_segmentCountPerLevel\"\\s*:\\s*[0-9]+");
    std::ofstream(folder / "scenes" / "Main.json")
        << std::regex_replace(text.str(), count, "\"_segmentCountPerLevel\": " + std::to_string(segments));
    return folder;
}

// A session in a fresh data folder whose saved record has `clearCount` levels cleared.
struct Session {
    fs::path dataDir;
    fs::path overlay;
    std::unique_ptr<SimSession> session;
    std::string error;

    Session(PolicyKind policy, int clearCount, int segments = 0) {
        const std::string tag = std::to_string(getpid()) + "-" + std::to_string(clearCount) + "-" + std::to_string(segments);
        dataDir = fs::temp_directory_path() / ("encore-bench-" + tag);
        overlay = fs::temp_directory_path() / ("encore-bench-assets-" + tag);
        for (const fs::path& folder : {dataDir, overlay}) fs::remove_all(folder);
        fs::create_directories(dataDir);
        std::ofstream(dataDir / "SaveData.json") << "{\"ClearCount\": " << clearCount << "}";
        SimOptions options;
        options.common.seed = 1;
        options.common.dataDir = dataDir.string();
        options.common.assetsRoot = std::string(ENCORE_SOURCE_DIR) + "/assets";
        options.common.assets = CourseOverlay(overlay, segments).string();
        options.policy = policy;
        options.runs = 1000000;
        session = std::make_unique<SimSession>(options, encore::app::RegisterAllData);
        if (!session->Boot(error)) session.reset();
    }
    ~Session() {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        fs::remove_all(overlay, ec);
    }
};

// Watches the event bus (after the session's own observer) to tell running frames from the
// others and frames with deliveries from quiet ones, and counts the allocations of each kind.
class RunningFrames {
public:
    RunningFrames() {
        _sessionObserver = encore::InGameEvents::SetObserver(
            [this](std::string_view channel, std::string_view event, std::int32_t value) { Observe(channel, event, value); });
    }
    ~RunningFrames() { encore::InGameEvents::SetObserver(std::move(_sessionObserver)); }
    RunningFrames(const RunningFrames&) = delete;
    RunningFrames& operator=(const RunningFrames&) = delete;

    /// Steps one frame and books its allocations.
    void Step(SimSession& session) {
        const bool running = _running && session.Frame() >= _startFrame + kSettleFrames;
        _session = &session;
        _delivered = false;
        const std::uint64_t before = encore::test::AllocationCount();
        // The clock is read only where a stretch of running frames starts or ends.
        if (running != _inStretch) {
            const double now = ThreadSeconds();
            if (running) {
                _stretchStart = now;
            } else {
                _runSeconds += now - _stretchStart;
            }
            _inStretch = running;
        }
        session.Step();
        const std::uint64_t allocs = encore::test::AllocationCount() - before;
        if (!running) return;
        (_delivered ? _eventFrames : _quietFrames) += 1;
        (_delivered ? _eventAllocs : _quietAllocs) += allocs;
    }

    void Report(benchmark::State& state) const {
        const auto per = [](std::uint64_t allocs, std::uint64_t frames) {
            return static_cast<double>(allocs) / static_cast<double>(std::max<std::uint64_t>(frames, 1));
        };
        state.counters["run frames"] = static_cast<double>(_quietFrames + _eventFrames);
        const double seconds = _runSeconds + (_inStretch ? ThreadSeconds() - _stretchStart : 0.0);
        state.counters["run frames/s"] = seconds > 0.0 ? static_cast<double>(_quietFrames + _eventFrames) / seconds : 0.0;
        state.counters["run allocs/frame"] = per(_quietAllocs + _eventAllocs, _quietFrames + _eventFrames);
        state.counters["quiet-frame allocs"] = per(_quietAllocs, _quietFrames);
        state.counters["event-frame allocs"] = per(_eventAllocs, _eventFrames);
    }

private:
    static double ThreadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    static constexpr std::uint64_t kSettleFrames = 120;

    void Observe(std::string_view channel, std::string_view event, std::int32_t value) {
        if (_sessionObserver) _sessionObserver(channel, event, value);
        _delivered = true;
        if (channel != encore::InGameEvents::ChannelName<encore::GameEventType>()) return;
        switch (static_cast<encore::GameEventType>(value)) {
        case encore::GameEventType::LevelStart:
            _running = true;
            _startFrame = _session->Frame();
            break;
        case encore::GameEventType::PlayerDeath:
        case encore::GameEventType::PlayerReachGoal: _running = false; break;
        default: break;
        }
    }

    encore::InGameEvents::Observer _sessionObserver;
    const SimSession* _session = nullptr; // the one being stepped
    bool _running = false;
    bool _delivered = false;
    std::uint64_t _startFrame = 0;
    std::uint64_t _quietFrames = 0, _eventFrames = 0, _quietAllocs = 0, _eventAllocs = 0;
    bool _inStretch = false;   // the last frame stepped was a running one
    double _stretchStart = 0.0; // thread time when the current stretch began
    double _runSeconds = 0.0;   // thread time of the stretches ended
};

void RunFrames(benchmark::State& state, PolicyKind policy, int segments) {
    Session s(policy, 20, segments);
    if (!s.session) {
        state.SkipWithError(("the game does not boot: " + s.error.substr(0, 300)).c_str());
        return;
    }
    RunningFrames watch;
    const std::uint64_t before = encore::test::AllocationCount();
    for (auto _ : state) watch.Step(*s.session);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["allocs/frame"] =
        static_cast<double>(encore::test::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["runs"] = s.session->FinishedRuns();
    watch.Report(state);
}

void BM_GreedyRandomLevel(benchmark::State& state) { RunFrames(state, PolicyKind::Greedy, static_cast<int>(state.range(0))); }
BENCHMARK(BM_GreedyRandomLevel)->Arg(6)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_StraightSteadyFrames(benchmark::State& state) { RunFrames(state, PolicyKind::Straight, 0); }
BENCHMARK(BM_StraightSteadyFrames)->Unit(benchmark::kMicrosecond)->Iterations(6000);

} // namespace

int main(int argc, char** argv) {
    // Our own option first: an overlay folder for the assets; the rest goes to the library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            g_overlay = argv[++i];
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
