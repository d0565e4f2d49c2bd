// Building a random level of twelve pool segments from the shipped pieces (start area, corners,
// segments with their doors, items, musicians, coins and props, end area), measured from the
// generator's call to the last piece being in place. The pieces are removed between runs.
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/course/RegisterCourseComponents.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h"
#include "game/level/RegisterLevelComponents.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace encore;

// Times LevelGenerator::GenerateRandom through the same data path as the game: a one-template
// overlay is written to a temporary folder, the registry is filled, and DataService is configured
// with the shipped folder and the overlay. Settings load next, and only then is the generator
// instantiated by name. Each iteration clears the pieces of the previous build with the clock
// paused and then builds again, so the untimed build before the loop also gives the first
// iteration something to clear.
void BM_GenerateRandomLevelOf12(benchmark::State& state) {
    namespace fs = std::filesystem;
    Log::SetSink([](LogLevel, std::string_view) {});
    std::string error;
    const fs::path shipped = AssetFolders::LocateShipped({}, error);
    if (shipped.empty()) {
        // SkipWithError only marks the benchmark as failed; the function still has to return by
        // itself.
        state.SkipWithError(error.c_str());
        return;
    }
    // A generator of twelve segments over the shipped pool, as an overlay template.
    const fs::path overlay = fs::temp_directory_path() / ("encore-level-bench-" + std::to_string(getpid()));
    // Creates the overlay folder and its subfolder together; an ofstream does not create missing
    // folders.
    fs::create_directories(overlay / "templates");
    nlohmann::json pool = nlohmann::json::array();
    for (const char* name : {"SegmentDoors", "SegmentItems", "SegmentRivals", "SegmentMud", "SegmentCoins", "SegmentPortals"}) {
        pool.push_back(std::string("@") + name);
    }
    // A brace list made only of pairs that start with a string becomes a JSON object, so
    // json::array spells out that the components are an array, here with one entry.
    const nlohmann::json generator = {
        {"name", "BenchGenerator"},
        {"components", nlohmann::json::array({{{"type", "LevelGenerator"},
                                               {"_segmentCountPerLevel", 12},
                                               {"_levelStartArea", "@LevelStartArea"},
                                               {"_levelEndArea", "@LevelEndArea"},
                                               {"_segmentJointRight", "@SegmentJointRight"},
                                               {"_segmentJointLeft", "@SegmentJointLeft"},
                                               {"_shortLengthSegments", pool}}})}};
    // The temporary stream closes at the end of this statement, so the template is complete on
    // disk before DataService is configured.
    std::ofstream(overlay / "templates" / "BenchGenerator.json") << generator.dump();

    Runtime runtime;
    runtime.SetHeadless(true);
    DataRegistry registry;
    RegisterPhysicsData(registry);
    RegisterRenderData(registry);
    RegisterConfigData(registry);
    RegisterCharacterComponents(registry);
    RegisterCourseComponents(registry);
    RegisterLevelComponents(registry);
    DataService& data = runtime.GetService<DataService>();
    data.Configure(registry, AssetFolders(shipped, overlay));
    GameSetting::UseStore(&registry, &data.Settings());
    if (!GameSetting::LoadSettings().Empty()) {
        state.SkipWithError("the shipped settings do not load");
        return;
    }
    // Seeded once per call of this function and not per iteration, so a repeated call starts from
    // the same seed.
    Random::Seed(1);
    Node* node = data.Templates().Instantiate("BenchGenerator");
    // One null check below covers both a failed instantiation and a node without the component.
    LevelGenerator* level = node ? node->GetComponent<LevelGenerator>() : nullptr;
    if (!level) {
        state.SkipWithError("no generator");
        return;
    }
    // One untimed build warms the template cache (files are parsed once per process).
    level->GenerateRandom(nullptr);
    std::size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An entry whose Get returns null is skipped; for the others the whole node goes, not just
        // the segment component.
        for (const auto& piece : level->GeneratedSegments()) {
            if (LevelSegment* segment = piece.Get()) Destroy(&segment->GetNode());
        }
        runtime.StepHeadless(); // releases the destroyed pieces
        state.ResumeTiming();
        level->GenerateRandom(nullptr);
        pieces = level->GeneratedSegments().size();
    }
    // The piece count of the last build, not an average.
    state.counters["pieces"] = static_cast<double>(pieces);
    // The settings were given pointers to the local registry and the runtime's data service, so
    // they are unloaded while both still exist.
    GameSetting::Unload();
    fs::remove_all(overlay);
}
BENCHMARK(BM_GenerateRandomLevelOf12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
