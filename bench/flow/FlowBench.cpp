// The cost of starting the next run: destroying the old main scene, loading "Main" from its
// file, the game manager's creation and first frame up to StageLoaded (the course itself is
// the level generator's benchmark). Budget: well under one 16.7 ms frame.
#include "engine/data/DataService.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiData.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/flow/CourseBuilderOverride.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/RegisterInputComponents.h"
#include "game/level/RegisterLevelComponents.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace encore {
namespace {

namespace fs = std::filesystem;

void BM_ReloadMainScene(benchmark::State& state) {
    const fs::path overlay = fs::temp_directory_path() / ("encore-flow-bench-" + std::to_string(getpid()));
    fs::create_directories(overlay / "scenes");
    // The shipped main scene without its level generator: the course is not measured here.
    std::ofstream(overlay / "scenes" / "Main.json")
        << R"({"nodes": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})";

    DataRegistry registry;
    RegisterConfigData(registry);
    RegisterUiData(registry);
    RegisterInputComponents(registry);
    RegisterLevelComponents(registry);
    RegisterFlowComponents(registry);
    registry.SetAssetResolver("sprite", [](std::string_view) { return true; });
    Runtime runtime;
    runtime.SetHeadless(true);
    runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
    DataService& data = runtime.GetService<DataService>();
    data.Configure(registry, AssetFolders(fs::path(ENCORE_BENCH_ASSETS), overlay));
    GameSetting::UseStore(&registry, &data.Settings());
    if (!GameSetting::LoadSettings().Empty()) {
        state.SkipWithError("the shipped settings do not load");
        return;
    }
    runtime.SurvivingScene().CreateNode("SaveDataManager").AddComponent<SaveDataManager>();
    int built = 0;
    runtime.GetService<CourseBuilderOverride>().Use([&built](bool, std::function<void()> onGenerated) {
        ++built;
        onGenerated();
    });
    for (auto _ : state) {
        runtime.LoadSceneNow("Main");
        runtime.StepHeadless(); // the manager's first frame: analytics rule, course, StageLoaded
    }
    // One course per reload, or the measurement is of nothing.
    state.counters["courses_per_reload"] = static_cast<double>(built) / static_cast<double>(state.iterations());
    GameSetting::Unload();
    fs::remove_all(overlay);
}
BENCHMARK(BM_ReloadMainScene)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace encore

BENCHMARK_MAIN();
