// A small course for whole-run checks, its templates (tests/fixtures/run_course) copied into a
// scratch asset folder laid over the shipped assets: a start area with the spawn point, two
// straight segments (a good item and three coins on the left, a bad item on the right, mud across
// the far end) joined by a right corner, and an end area with the goal line. The real level
// generator places the pieces and the real spawn point brings in the shipped "Character" template.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/platform/RawInput.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiData.h"
#include "engine/anim/AnimData.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/course/RegisterCourseComponents.h"
#include "game/input/InputManager.h"
#include "game/input/RegisterInputComponents.h"
#include "game/level/LevelGenerator.h"
#include "game/level/RegisterLevelComponents.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace encore::scenario {

using nlohmann::json;

/// Screen of the scripted pointer, pixels (a portrait phone).
inline constexpr float kScreenWidth = 1080.0f;
inline constexpr float kScreenHeight = 1920.0f;
/// What the course's templates hold: the popularity of one good (or bad) item and three coins per
/// straight segment (RunStraight.json), and the straight segments between start and end, joined by
/// corners (RunLevel.json).
inline constexpr int kItemValue = 20;
inline constexpr int kCoinsPerSegment = 3;
inline constexpr int kSegmentCount = 2;

/// Copies the course's templates (tests/fixtures/run_course/templates/run) into
/// `overlay`/templates/run; `endArea` is the level's end piece (the course's own goal line by
/// default, "@LevelEndArea" for the shipped finale).
inline void WriteCourse(const std::filesystem::path& overlay, const std::string& endArea = "@RunEnd") {
    namespace fs = std::filesystem;
    fs::create_directories(overlay / "templates");
    fs::copy(test::FixturePath("run_course/templates"), overlay / "templates", fs::copy_options::recursive);
    json level = test::ReadJsonFixture("run_course/templates/run/RunLevel.json");
    level["components"][0]["_levelEndArea"] = endArea;
    std::ofstream(overlay / "templates" / "run" / "RunLevel.json") << level.dump(2);
}

/// The scripted finger: a press at the top middle of the screen, then the level started as the
/// home window does on the first press, then, when `unitsLeft` is above 0, a drag that far to the
/// left at the ground's sideways speed over ten frames. The finger stays down.
inline void PressStartAndDragLeft(test::TestRuntime& t, float unitsLeft) {
    RawInput& input = t.runtime.GetService<RawInput>();
    Vec2 finger{kScreenWidth * 0.5f, kScreenHeight * 0.3f};
    input.InjectMouseButton(true, finger);
    t.Frames(1);
    InGameEvents::Trigger(GameEventType::LevelStart);
    if (unitsLeft <= 0.0f) return;
    const float pixels = unitsLeft / GameSetting::Character().HMoveSpeedOnGround() * kScreenWidth;
    for (int i = 0; i < 10; ++i) {
        finger.x -= pixels / 10.0f;
        input.InjectMouseMove(finger);
        t.Frames(1);
    }
}

/// The game's data and the course in a runtime: registries, settings, the input manager, the
/// generated level and (after StageLoaded) the character. Cleans its scratch folder up.
class RunCourse {
public:
    /// `endArea`: the end piece of the small course (see WriteCourse).
    explicit RunCourse(Runtime& runtime, const std::string& endArea = "@RunEnd") : _runtime(runtime) {
        std::filesystem::create_directories(_overlay / "settings");
        WriteCourse(_overlay, endArea);
        RegisterPhysicsData(_registry);
        RegisterRenderData(_registry);
        RegisterAnimData(_registry);
        RegisterConfigData(_registry);
        RegisterInputComponents(_registry);
        RegisterCharacterComponents(_registry);
        RegisterFinaleComponents(_registry);
        RegisterCourseComponents(_registry);
        RegisterLevelComponents(_registry);
        const AssetFolders folders(test::ShippedAssets(), _overlay);
        DataService& data = runtime.GetService<DataService>();
        data.Configure(_registry, folders);
        GameSetting::UseStore(&_registry, &data.Settings());
        _faults = GameSetting::LoadSettings().Lines();
        for (std::string& fault : RenderAssets::LoadMaterials(folders).Lines()) _faults.push_back(std::move(fault));
        // The interface types join after the settings: the settings name interface pictures
        // that only the screens check, and this course has no screens.
        RegisterUiData(_registry);
        runtime.GetService<RawInput>().SetScreenSize(Vec2{kScreenWidth, kScreenHeight});
        Random::Seed(11);
    }
    ~RunCourse() {
        GameSetting::Unload();
        RenderAssets::Clear();
    }
    RunCourse(const RunCourse&) = delete;
    RunCourse& operator=(const RunCourse&) = delete;

    /// Writes (or replaces) one template of the course, before Build: "RunStraight" is the
    /// straight segment, placed kSegmentCount times.
    void WriteTemplate(const std::string& name, json root) {
        root["name"] = name;
        std::ofstream(_overlay / "templates" / "run" / (name + ".json")) << root.dump(2);
    }

    /// Settings and material faults (empty when both loaded).
    const std::vector<std::string>& Faults() const { return _faults; }

    /// Places the input manager and the level, then raises StageLoaded (the spawn point brings the
    /// character in). `shipped`: the level generator of the main scene with the shipped pieces
    /// instead of this course's. Returns the character node (tagged "Player"), or null.
    Node* Build(bool shipped = false) {
        _runtime.ActiveScene().CreateNode("Input").AddComponent<InputManager>();
        if (shipped && !WriteShippedLevel()) return nullptr;
        Node* level = _runtime.GetService<DataService>().Templates().Instantiate(shipped ? "RunLevelShipped" : "RunLevel");
        if (!level) return nullptr;
        if (LevelGenerator* generator = level->GetComponent<LevelGenerator>()) generator->GenerateRandom(nullptr);
        InGameEvents::Trigger(GameEventType::StageLoaded);
        return _runtime.FindWithTag(TagName::Player);
    }

private:
    // Copies the main scene's level generator (with its shipped pieces) into a template.
    bool WriteShippedLevel() {
        std::ifstream in(test::ShippedAssets() / "scenes" / "Main.json");
        const json scene = json::parse(in, nullptr, false);
        if (scene.is_discarded() || !scene.contains("nodes")) return false;
        for (const json& node : scene["nodes"]) {
            for (const json& component : node.value("components", json::array())) {
                if (component.value("type", "") != "LevelGenerator") continue;
                json level = {{"name", "RunLevelShipped"}, {"components", json::array({component})}};
                std::ofstream(_overlay / "templates" / "run" / "RunLevelShipped.json") << level.dump(2);
                return true;
            }
        }
        return false;
    }

    Runtime& _runtime;
    DataRegistry _registry;
    test::TempFolder _scratch; ///< the overlay folder, removed with the course
    std::filesystem::path _overlay = _scratch.path;
    std::vector<std::string> _faults;
};

} // namespace encore::scenario
