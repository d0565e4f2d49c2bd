// The shipped windows on a test runtime, for the tests that draw them or lay out their captions:
// the render, interface, flow, input and shop types registered, a memory save store, the shipped
// languages, settings and sprites, and the save and input singletons.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiData.h"
#include "engine/ui/UiSystem.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/InputManager.h"
#include "game/input/RegisterInputComponents.h"
#include "game/shop/RegisterShopComponents.h"
#include "game/ui/RegisterUiComponents.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <memory>
#include <string>
#include <vector>

namespace encore::test {

struct ShippedWindows {
    ShippedWindows() {
        RegisterRenderData(registry);
        RegisterConfigData(registry);
        RegisterUiData(registry);
        RegisterInputComponents(registry);
        RegisterFlowComponents(registry);
        RegisterUiComponents(registry);
        RegisterShopComponents(registry);
        InstallRecording<KeyValueStoreRecording>(t.runtime.GetService<KeyValueStore>());
        localization.Load(ShippedAssets() / "localization");
        data.Configure(registry, AssetFolders(ShippedAssets()));
        GameSetting::UseStore(&registry, &data.Settings());
        settingsFaults = GameSetting::LoadSettings().Lines();
        ui.LoadSpriteAssets(AssetFolders(ShippedAssets()));
        Node& singletons = t.scene().CreateNode("Singletons");
        record = &singletons.AddComponent<SaveDataManager>().Data();
        singletons.AddComponent<InputManager>();
    }
    ~ShippedWindows() { GameSetting::Unload(); }
    ShippedWindows(const ShippedWindows&) = delete;
    ShippedWindows& operator=(const ShippedWindows&) = delete;

    TestRuntime t;
    DataRegistry registry;
    Localization& localization = t.runtime.GetService<Localization>();
    DataService& data = t.runtime.GetService<DataService>();
    UiSystem& ui = t.runtime.GetService<UiSystem>();
    /// What the shipped settings reported (a test asserts it is empty).
    std::vector<std::string> settingsFaults;
    /// The save record the save singleton holds.
    SaveData* record = nullptr;
};

} // namespace encore::test
