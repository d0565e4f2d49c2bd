// The game's interface on a test runtime: an overlay asset folder for the test's own templates
// and settings, recording save and haptics backends, the shipped languages and settings, a
// phone-sized screen, the save and input singletons, and a log of every event delivered.
// A fixture writes its files into `overlay` and registers its types, then calls Start().
#pragma once

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HapticsRecording.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiData.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/InputManager.h"
#include "game/input/RegisterInputComponents.h"
#include "game/ui/RegisterUiComponents.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace encore::test {

struct UiGameHarness {
    /// Makes an empty overlay folder (with "templates/test" and "settings") named after the test.
    explicit UiGameHarness(const std::string& prefix) {
        overlay = std::filesystem::temp_directory_path() /
                  (prefix + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(overlay);
        std::filesystem::create_directories(overlay / "templates" / "test");
        std::filesystem::create_directories(overlay / "settings");
        RegisterConfigData(registry);
        RegisterUiData(registry);
        registry.SetAssetResolver("sprite", [](std::string_view) { return true; });
        RegisterInputComponents(registry);
        RegisterFlowComponents(registry);
        RegisterUiComponents(registry);
    }
    ~UiGameHarness() {
        InGameEvents::SetObserver(std::move(previousObserver));
        GameSetting::Unload();
        std::filesystem::remove_all(overlay);
    }

    /// Installs the services and loads the settings over the shipped assets.
    void Start() {
        store = &InstallRecording<KeyValueStoreRecording>(t.runtime.GetService<KeyValueStore>());
        haptics = &InstallRecording<HapticsRecording>(t.runtime.GetService<Haptics>());
        t.runtime.GetService<Localization>().Load(Shipped() / "localization");
        t.runtime.GetService<DataService>().Configure(registry, AssetFolders(Shipped(), overlay));
        GameSetting::UseStore(&registry, &t.runtime.GetService<DataService>().Settings());
        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        EXPECT_TRUE(faults.empty()) << faults.front();
        t.runtime.GetService<UiSystem>().Screen().SetSize({1080.0f, 1920.0f});

        Node& singletons = t.scene().CreateNode("Singletons");
        singletons.AddComponent<SaveDataManager>();
        singletons.AddComponent<InputManager>();
        previousObserver = InGameEvents::SetObserver([this](std::string_view channel, std::string_view event, std::int32_t) {
            events.push_back(std::string(channel) + "." + std::string(event));
        });
    }

    static std::filesystem::path Shipped() { return test::ShippedAssets(); }
    SaveData& Record() const { return SaveDataManager::Instance()->Data(); }
    std::size_t Count(const std::string& event) const { return static_cast<std::size_t>(std::count(events.begin(), events.end(), event)); }

    TestRuntime t;
    DataRegistry registry;
    std::filesystem::path overlay;
    KeyValueStoreRecording* store = nullptr;
    HapticsRecording* haptics = nullptr;
    std::vector<std::string> events;
    InGameEvents::Observer previousObserver;
};

} // namespace encore::test
