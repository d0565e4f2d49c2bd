// Shared set-up of the character and finale tests: a headless runtime, the settings catalogue read
// from the shipped assets with the character settings replaced by the test's own values (and the
// finale's types when asked), and a log of every game event in delivery order.
#pragma once

#include "engine/anim/AnimData.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "tests/support/GameEventLog.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace encore::test {

/// A box collider on its own node: ground (layer 8), a trigger volume or a tagged obstacle.
inline Node& MakeBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, bool trigger, int layer,
              std::string_view tag = "Untagged") {
    Node& n = scene.CreateNode(name);
    n.SetLayer(layer);
    n.SetTag(std::string(tag));
    n.SetLocalPosition(position);
    auto& box = n.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return n;
}


class CharacterFixture : public ::testing::Test {
protected:
    /// Loads the catalogue with the shipped character settings changed by `edits`.
    void LoadSettings(const nlohmann::json& edits) {
        namespace fs = std::filesystem;
        const fs::path shipped = test::ShippedAssets();
        fs::create_directories(overlay / "settings");
        std::ifstream in(shipped / "settings" / "CharacterSetting.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json setting = nlohmann::json::parse(text.str());
        setting.update(edits);
        std::ofstream(overlay / "settings" / "CharacterSetting.json") << setting.dump(2);
        RegisterConfigData(registry);
        folders.emplace(shipped, overlay);
        store.emplace(registry, *folders);
        GameSetting::UseStore(&registry, &*store);
        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        ASSERT_TRUE(faults.empty()) << faults.front();
    }

    /// The shipped settings and the types of the finale's pieces (physics, render, animation and the
    /// finale's components), which the character template carries too.
    void LoadFinaleTypes() {
        LoadSettings(nlohmann::json::object());
        RegisterPhysicsData(registry);
        RegisterRenderData(registry);
        RegisterAnimData(registry);
        RegisterFinaleComponents(registry);
    }

    void TearDown() override {
        GameSetting::Unload();
    }

    /// How often `event` was raised so far.
    int Count(std::string_view event) const { return eventLog.Count(event); }

    TestRuntime t;
    DataRegistry registry;
    TempFolder scratch; ///< the overlay folder, removed with the fixture
    std::filesystem::path overlay = scratch.path;
    std::optional<AssetFolders> folders;
    std::optional<SettingsStore> store;
    GameEventLog eventLog;
};

} // namespace encore::test
