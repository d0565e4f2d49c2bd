// Whole headless runs on the shipped assets (plus an optional overlay: `--assets D`).
//   BM_GreedyRandomLevel      frames of a random (non-tutorial) level played by the greedy
//                             policy, run after run; items per second = simulated frames/s.
//   BM_StraightSteadyFrames   frames of a run played straight, measured once the run is going;
//                             the "allocs/frame" counter must stay at zero.
// Budgets: at least 5,000 simulated frames per second on one core; no allocation per frame.
#include "app/DataRegistration.h"
#include "app/sim/SimSession.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameManager.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using encore::app::PolicyKind;
using encore::app::SimOptions;
using encore::app::SimSession;

std::string g_overlay; // --assets D

// A session in a fresh data folder whose saved record has `clearCount` levels cleared.
struct Session {
    fs::path dataDir;
    std::unique_ptr<SimSession> session;
    std::string error;

    Session(PolicyKind policy, int clearCount) {
        dataDir = fs::temp_directory_path() / ("encore-bench-" + std::to_string(getpid()) + "-" + std::to_string(clearCount));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::ofstream(dataDir / "SaveData.json") << "{\"ClearCount\": " << clearCount << "}";
        SimOptions options;
        options.common.seed = 1;
        options.common.dataDir = dataDir.string();
        options.common.assetsRoot = std::string(ENCORE_SOURCE_DIR) + "/assets";
        options.common.assets = g_overlay;
        options.policy = policy;
        options.runs = 1000000;
        session = std::make_unique<SimSession>(options, encore::app::RegisterAllData);
        if (!session->Boot(error)) session.reset();
    }
    ~Session() {
        session.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
};

void BM_GreedyRandomLevel(benchmark::State& state) {
    Session s(PolicyKind::Greedy, 20);
    if (!s.session) {
        state.SkipWithError(("the game does not boot: " + s.error.substr(0, 300)).c_str());
        return;
    }
    const std::uint64_t before = encore::test::AllocationCount();
    for (auto _ : state) s.session->Step();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["allocs/frame"] =
        static_cast<double>(encore::test::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["runs"] = s.session->FinishedRuns();
}
BENCHMARK(BM_GreedyRandomLevel)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_StraightSteadyFrames(benchmark::State& state) {
    Session s(PolicyKind::Straight, 20);
    if (!s.session) {
        state.SkipWithError(("the game does not boot: " + s.error.substr(0, 300)).c_str());
        return;
    }
    // Up to the start of the run (or ten seconds), then two more seconds to settle.
    for (int i = 0; i < 600 && !encore::GameManager::LevelStarted(); ++i) s.session->Step();
    for (int i = 0; i < 120; ++i) s.session->Step();
    state.counters["started"] = encore::GameManager::LevelStarted() ? 1 : 0;
    const std::uint64_t before = encore::test::AllocationCount();
    for (auto _ : state) s.session->Step();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["allocs/frame"] =
        static_cast<double>(encore::test::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_StraightSteadyFrames)->Unit(benchmark::kMicrosecond)->Iterations(600);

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
