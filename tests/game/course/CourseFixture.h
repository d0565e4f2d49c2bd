// Shared set-up of the level and course tests: a headless runtime whose data service reads the
// shipped assets with a scratch overlay folder, into which each test writes the small templates
// (and settings edits) it needs before the first instantiation; and a log of every game event.
#pragma once

#include "engine/anim/AnimData.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HapticsRecording.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/course/RegisterCourseComponents.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "game/level/RegisterLevelComponents.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GameEventLog.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace encore::test {

/// The JSON of tests/fixtures/course/<name>.json: a template the tests write, as it is or edited.
inline nlohmann::json CourseJson(const std::string& name) { return ReadJsonFixture("course/" + name + ".json"); }

class CourseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        shipped = test::ShippedAssets();
        fs::create_directories(overlay / "templates" / "test");
        fs::create_directories(overlay / "settings");
        RegisterPhysicsData(registry);
        RegisterRenderData(registry);
        RegisterAnimData(registry);
        RegisterConfigData(registry);
        RegisterCharacterComponents(registry);
        RegisterCourseComponents(registry);
        RegisterLevelComponents(registry);
        RegisterFinaleComponents(registry);
        Random::Seed(7);
    }

    void TearDown() override {
        GameSetting::Unload();
    }

    /// Writes templates/test/<name>.json into the overlay (before Start()).
    void WriteTemplate(const std::string& name, nlohmann::json root) {
        if (!root.contains("name")) root["name"] = name;
        std::ofstream(overlay / "templates" / "test" / (name + ".json")) << root.dump(2);
    }

    /// Replaces keys of a shipped settings asset in the overlay (before Start()).
    void EditSetting(const std::string& asset, const nlohmann::json& edits) {
        std::ifstream in(shipped / "settings" / (asset + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json setting = nlohmann::json::parse(text.str());
        setting.update(edits);
        std::ofstream(overlay / "settings" / (asset + ".json")) << setting.dump(2);
    }

    /// Configures the data service and loads the settings catalogue.
    void Start() {
        DataService& data = t.runtime.GetService<DataService>();
        data.Configure(registry, AssetFolders(shipped, overlay));
        GameSetting::UseStore(&registry, &data.Settings());
        const std::vector<std::string> materialFaults = RenderAssets::LoadMaterials(data.Folders()).Lines();
        ASSERT_TRUE(materialFaults.empty()) << materialFaults.front();
        haptics = &InstallRecording<HapticsRecording>(t.runtime.GetService<Haptics>());
        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        ASSERT_TRUE(faults.empty()) << faults.front();
    }

    /// An instance of a template; the template must build without a single logged fault.
    Node* Spawn(const std::string& name, Node* parent = nullptr) {
        const std::size_t logsBefore = t.logs.size();
        Node* node = t.runtime.GetService<DataService>().Templates().Instantiate(name, parent);
        EXPECT_NE(node, nullptr) << name;
        for (std::size_t i = logsBefore; i < t.logs.size(); ++i) ADD_FAILURE() << name << ": " << t.logs[i];
        return node;
    }

    int Count(std::string_view event) const { return eventLog.Count(event); }

    TestRuntime t;
    DataRegistry registry;
    std::filesystem::path shipped;
    TempFolder scratch; ///< the overlay folder, removed with the fixture
    std::filesystem::path overlay = scratch.path;
    GameEventLog eventLog;
    HapticsRecording* haptics = nullptr; ///< owned by the runtime's haptics service
};

} // namespace encore::test
