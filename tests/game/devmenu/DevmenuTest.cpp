// The developer menu on the shipped window template and the main scene's view wiring, placed in
// a small scene with stand-ins for the screens, the camera and the scenery. The presets live in
// a recording key-value store, so what is written can be read back.
#include "engine/data/DataService.h"
#include "engine/math/Color.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/FrameMeter.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiData.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraImpulseSource.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VcamData.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/config/ConfigData.h"
#include "game/config/EditedDebugSettings.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/devmenu/DebugCameraView.h"
#include "game/devmenu/DebugColorPreviewButton.h"
#include "game/devmenu/DebugGeneralView.h"
#include "game/devmenu/DebugMenuController.h"
#include "game/devmenu/DebugObjectView.h"
#include "game/devmenu/DebugUIView.h"
#include "game/devmenu/DebugWindowHandler.h"
#include "game/devmenu/PresetNameRule.h"
#include "game/devmenu/RegisterDevmenuComponents.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/RegisterInputComponents.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/UIManager.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/UiPicture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace encore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
// Ends with a slash, so a page name can be appended directly.
constexpr const char* kPages = "UI/DebugWindow/SafeArea/Panel/Pages/";

// Stand-ins for what the views govern outside the window, by the main scene's field names.
const std::vector<std::pair<std::string, json>> kStandIns = {
    {"_settingsButton", "UI/Screens/Settings"},
    {"_coinViews", json::array({"UI/Screens/CoinA", "UI/Screens/CoinB"})},
    {"_currentLevelText", "UI/Screens/Level"},
    {"_upgradeButtons", json::array({"UI/Screens/UpgradeA", "UI/Screens/UpgradeB"})},
    {"_skinShopButton", "UI/Screens/Shop"},
    {"_controlNavUI", "UI/Screens/Nav"},
    {"_onboardingTexts", json::array({"UI/Screens/Onboarding"})},
    {"_failWindow", "UI/Screens/Fail"},
    {"_endWindow", "UI/Screens/End"},
    {"_playingCam", "Rig/Cam:VirtualCamera"},
    {"_playingCamImpulseSource", "Rig/Brain:CameraImpulseSource"},
    {"_envRoot", "Env"},
};

// The main scene's DebugViews node, its outside references moved to the stand-ins.
json ShippedViewsOnStandIns() {
    // A missing or broken Main.json makes the parser throw, which gtest reports as a failure of
    // the test being set up.
    std::ifstream in(test::ShippedAssets() / "scenes" / "Main.json");
    const json main = json::parse(in);
    // Each node is taken by value, so the edits below go into a copy that can be returned while
    // the parsed scene stays const.
    for (json views : main.at("nodes")) {
        if (views.value("name", "") != "DebugViews") continue;
        for (json& child : views.at("children")) {
            for (json& component : child.at("components")) {
                for (const auto& [field, value] : kStandIns) {
                    // Only fields the component already has are replaced. A field renamed in the
                    // main scene would therefore keep its original path, which need not exist in
                    // the fixture scene.
                    if (component.contains(field)) component[field] = value;
                }
            }
        }
        return views;
    }
    // ADD_FAILURE is used because a fatal assertion returns without a value and is not allowed in
    // a function that returns json.
    ADD_FAILURE() << "Main.json has no DebugViews node";
    return json::object();
}

json FixtureScene() {
    json screens = {{"name", "Screens"}, {"children", json::array()}};
    // The order counts: the lines below reach CoinA as child 1.
    for (const char* name : {"Settings", "CoinA", "CoinB", "Level", "UpgradeA", "UpgradeB", "Shop", "Nav", "Onboarding", "Fail", "End"}) {
        screens["children"].push_back({{"name", name}});
    }
    screens["children"][1]["components"] = json::array({{{"type", "StoredCoinArea"}, {"_coinText", "UI/Screens/CoinA/Text:TextLabel"}}});
    // The coin counter needs a real label, since a test later reads the stored amount from it.
    screens["children"][1]["children"] = json::array({{{"name", "Text"}, {"components", json::array({{{"type", "TextLabel"}, {"_text", "0"}}})}}});
    // The pitch of 30 and the field of view of 55 on Rig/Cam are the live values from which
    // "Default" is made. Many tests expect exactly these numbers, so a change here has to be
    // carried over to them.
    return {{"nodes", json::array({
        {{"name", "UI"},
         {"components", json::array({{{"type", "UIManager"}, {"_debugWindow", "UI/DebugWindow:DebugWindowHandler"}}})},
         {"children", json::array({{{"template", "DebugWindow"}, {"name", "DebugWindow"}}, screens})}},
        {{"name", "Rig"}, {"children", json::array({
            {{"name", "Cam"}, {"rotation", {30, 0, 0}},
             {"components", json::array({{{"type", "VirtualCamera"}, {"_lens", {{"_fieldOfView", 55}}}}, {{"type", "FramingBody"}}})}},
            {{"name", "Brain"}, {"components", json::array({{{"type", "CameraImpulseSource"}}})}}})}},
        {{"name", "Env"}},
        ShippedViewsOnStandIns(),
    })}};
}

// SetUp leaves the fixture scene loaded, with the window not yet opened by a test. Most tests
// begin with Open, because the first opening fills the edited values and creates the "Default"
// preset.
class Devmenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The edited values are static and would otherwise carry over from the previous test. With
        // Filled false the next opening counts as the first of a run.
        EditedDebugSettings::Values = DebugSettings{};
        EditedDebugSettings::Filled = false;
        // The test's name is part of the folder, so tests of this fixture running side by side do
        // not overwrite or delete one another's scene.
        overlay = fs::temp_directory_path() / ("encore_devmenu_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(overlay / "scenes");
        std::ofstream(overlay / "scenes" / "DevmenuFixture.json") << FixtureScene().dump(1);
        // The scene files name their components by type, so all registrations have to come before
        // the first scene is loaded.
        RegisterRenderData(registry);
        RegisterVcamData(registry);
        RegisterConfigData(registry);
        RegisterUiData(registry);
        RegisterInputComponents(registry);
        RegisterFlowComponents(registry);
        RegisterUiComponents(registry);
        RegisterDevmenuComponents(registry);
        // The recording store goes in before the save manager is created, so everything the tests
        // save can be read back from it.
        store = &test::InstallRecording<KeyValueStoreRecording>(t.runtime.GetService<KeyValueStore>());
        t.runtime.GetService<Localization>().Load(test::ShippedAssets() / "localization");
        // Fixes the language, because the dropdown test expects "English" to be the one selected.
        t.runtime.GetService<Localization>().SetCurrentLanguage("English");
        DataService& data = t.runtime.GetService<DataService>();
        // The fixture scene comes from the overlay folder; the window template and the other
        // scenes come from the shipped assets.
        data.Configure(registry, AssetFolders(test::ShippedAssets(), overlay));
        data.Templates().InstallSceneLoader(t.runtime);
        // GameSetting is static but is given pointers to this fixture's registry and settings.
        // TearDown unloads it while both are still alive.
        GameSetting::UseStore(&registry, &data.Settings());
        GameSetting::LoadSettings();
        // The same size as the pictures drawn by the last test.
        t.runtime.GetService<UiSystem>().Screen().SetSize({540.0f, 960.0f});
        Node& singletons = t.scene().CreateNode("Singletons");
        // The manager has to outlive scene changes: tests keep using this pointer after loading
        // another scene.
        saves = &singletons.AddComponent<SaveDataManager>();
        LoadFixture();
    }
    void TearDown() override {
        GameSetting::Unload();
        // The error code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(overlay, ec);
    }

    void LoadFixture() {
        // A failed assertion leaves only this helper. When SetUp made the call, gtest then skips
        // the test body; a test that calls it itself carries on.
        ASSERT_TRUE(t.runtime.LoadSceneNow("DevmenuFixture"));
        t.Frames(2);
        InGameEvents::Trigger(GameEventType::SuccessCameraInit); // the rig has bound the camera
        t.Seconds(0.4);                                           // past the views' start-up syncs
    }

    // The path has to name an existing node. The reference belongs to the loaded scene and must be
    // fetched again after a scene change.
    Node& N(const std::string& path) {
        Node* n = t.scene().Find(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    template <class T>
    T& C(const std::string& path) {
        // Finds the component anew on each call, so a test that reloads the scene gets the new one
        // as long as it does not keep the old reference.
        T* c = N(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    DebugWindowHandler& Menu() { return C<DebugWindowHandler>("UI/DebugWindow"); }
    DebugGeneralView& General() { return C<DebugGeneralView>(std::string(kPages) + "General"); }
    std::string Message() { return C<TextLabel>(std::string(kPages) + "General/Message").Text(); }
    TextInput& NameInput() { return C<TextInput>(std::string(kPages) + "General/PresetNameInput"); }
    Toggle& UIToggle(const std::string& row) { return C<Toggle>(std::string(kPages) + "UI/" + row + "/Box"); }
    Slider& CamSlider(const std::string& row) { return C<Slider>(std::string(kPages) + "Camera/" + row + "/Slider"); }
    PresetSaveData& Presets() { return saves->PresetData(); }
    // Gives a null value while nothing is stored, so before and after can be compared even then.
    // Looking with count first matters, as operator[] would add an empty record and change what is
    // being checked.
    json StoredPresets() { return store->records.count("PresetSaveData") ? store->records["PresetSaveData"] : json(); }
    // Shows the window as its button does; the preset list refreshes a frame after the sync.
    void Open() {
        C<UIManager>("UI").SetWindowVisible(WindowType::DebugMenu, true, 0.0f, 0.0f);
        t.Frames(2);
    }
    // Goes through the input field because the button takes the name from there. The frames that
    // follow let the preset list refresh.
    void CreatePreset(const std::string& name) {
        NameInput().SetText(name);
        General().OnClickCreatePresetButton();
        t.Frames(2);
    }

    std::optional<test::OffscreenWindow> glWindow; // outlives the runtime, whose UI holds GL objects
    test::TestRuntime t;
    DataRegistry registry;
    fs::path overlay;
    // This pointer and the next are borrowed; the objects live in the runtime.
    KeyValueStoreRecording* store = nullptr;
    SaveDataManager* saves = nullptr;
};

TEST_F(Devmenu, FirstOpeningCreatesDefaultFromTheLiveGameAndASecondChangesNothing) {
    Open();
    EXPECT_EQ(Menu().CurrentTab(), DebugMenuTab::General);
    ASSERT_TRUE(EditedDebugSettings::Filled);
    EXPECT_EQ(Presets().CurrentPresetName, "Default");
    ASSERT_EQ(Presets().DebugSettingPresets.size(), 1u);
    // A reference to the static values, not a snapshot, so it follows any later edit.
    const DebugSettings& live = EditedDebugSettings::Values;
    // The new preset must equal the edited values as a whole, not only in the fields checked
    // below.
    EXPECT_EQ(Presets().GetDebugPreset("Default"), live);
    // The views contributed the live game: every screen shown, the camera as bound, fog and scenery on.
    EXPECT_TRUE(live.ShowAllUI && live.ShowCoin && live.ShowEndUI && live.ShowCoinPick);
    EXPECT_NEAR(live.PlayingCamRotX, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(live.PlayingCamFOV, 55.0f);
    EXPECT_TRUE(live.EnableCamShake && live.EnableFog && live.ShowEnv);
    EXPECT_EQ(StoredPresets().at("CurrentPresetName"), "Default");
    EXPECT_TRUE(StoredPresets().at("DebugSettingPresets").contains("Default"));
    EXPECT_EQ(C<Dropdown>(std::string(kPages) + "General/PresetDropdown").Options(), std::vector<std::string>{"Default"});

    // Opening again in the same run neither rebuilds the defaults nor reloads the preset.
    CamSlider("FOV").SetValue(80.0f);
    // The slider moved the edited value to 80 but nothing saved it, so the preset still holds 55.
    // Had this opening loaded the preset again, the 80 would be lost.
    Open();
    EXPECT_FLOAT_EQ(EditedDebugSettings::Values.PlayingCamFOV, 80.0f);
    EXPECT_FLOAT_EQ(Presets().GetDebugPreset("Default").PlayingCamFOV, 55.0f);
}

TEST_F(Devmenu, WindowAndViewsExchangeEventsInOrder) {
    std::vector<std::string> seen;
    // Other event types pass through the same observer and are left out by the channel name.
    auto previous = InGameEvents::SetObserver([&](std::string_view channel, std::string_view event, std::int32_t) {
        if (channel == "DebugEventType") seen.emplace_back(event);
    });
    Open();
    CreatePreset("Fast");
    General().OnClickDeletePresetButton();
    // Put back before the checks, because the observer writes to a local vector and must not
    // outlast it.
    InGameEvents::SetObserver(std::move(previous));
    // Creating and deleting each make the window load the current preset and sync the views.
    EXPECT_EQ(seen, (std::vector<std::string>{"NeedsDefaultValues", "NeedsSyncSettings", "PresetCreated", "NeedsSyncSettings",
                                              "PresetDeleted", "NeedsSyncSettings"}));
}

TEST_F(Devmenu, PresetRules) {
    Open();
    struct Case {
        const char* action;
        std::string name;
        const char* message;
        bool changesStore;
    };
    // The rows run in order on the same state. Overwrite and delete act on the current preset,
    // which is "Default" in the refused rows and "fast" in the last two, as creating a preset also
    // makes it current.
    const Case cases[] = {
        {"create", "   ", "<color=red>Empty</color>", false},
        {"create", "Default", "<color=red>Already exists</color>", false},
        {"create", "a/../b", "<color=red>Invalid name</color>", false},
        {"create", "caf\xc3\xa9", "<color=red>Invalid name</color>", false},
        {"create", " Fast", "<color=red>Invalid name</color>", false},
        {"create", "Fast\"}", "<color=red>Invalid name</color>", false},
        {"overwrite", "", "<color=red>Default is not editable</color>", false},
        {"delete", "", "<color=red>Default is not editable</color>", false},
        {"create", "Fast", "<color=green>Created!</color>", true},
        {"create", "fast", "<color=green>Created!</color>", true}, // names compare exactly, case included
        {"overwrite", "", "<color=green>Saved!</color>", true},
        {"delete", "", "<color=green>Deleted!</color>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " '" + c.name + "'");
        // The record and the presets in memory are both copied, since a refused action must leave
        // each of them alone.
        const json before = StoredPresets();
        const PresetSaveData memoryBefore = Presets();
        // Turned into a std::string so that the text is compared; comparing two char pointers
        // would compare addresses.
        if (std::string(c.action) == "create") {
            CreatePreset(c.name);
        } else if (std::string(c.action) == "overwrite") {
            // The edit makes the values differ from the preset. Without it, a refused overwrite
            // and one that went through would leave the same data.
            EditedDebugSettings::Values.PlayingCamFOV = 90.0f;
            General().OnClickOverwritePresetButton();
        } else {
            General().OnClickDeletePresetButton();
        }
        // The message is set within the button's own call; overwrite and delete run no frame
        // before this check.
        EXPECT_EQ(Message(), c.message);
        if (!c.changesStore) {
            EXPECT_EQ(StoredPresets(), before);
            EXPECT_EQ(Presets(), memoryBefore);
            if (std::string(c.action) == "create") {
                EXPECT_EQ(NameInput().Text(), c.name); // the typed name stays for correcting
            }
        }
    }
    // "Fast" and "fast" were created, "fast" (current) overwritten with the edited lens, then deleted.
    EXPECT_EQ(Presets().CurrentPresetName, "Default");
    // Only the current "fast" was deleted. Its neighbour, which differs in one capital letter, has
    // to survive.
    EXPECT_TRUE(Presets().DebugSettingPresets.contains("Fast"));
    EXPECT_FALSE(Presets().DebugSettingPresets.contains("fast"));
    EXPECT_TRUE(StoredPresets().at("DebugSettingPresets").contains("Fast"));
}

TEST_F(Devmenu, ChoosingOrDeletingAPresetAppliesItAtOnce) {
    Open();
    // Both edits come before the preset is created, so "Wide" is stored with a field of view of 90
    // and the coins hidden.
    CamSlider("FOV").SetValue(90.0f);
    UIToggle("Coin").SetIsOn(false);
    CreatePreset("Wide");
    EXPECT_EQ(Presets().CurrentPresetName, "Wide");
    Dropdown& presets = C<Dropdown>(std::string(kPages) + "General/PresetDropdown");
    ASSERT_EQ(presets.Options(), (std::vector<std::string>{"Default", "Wide"}));
    EXPECT_EQ(presets.Value(), 1);

    // Setting the value fires the dropdown's change event. No frame runs before the checks, so the
    // camera and the screens must follow within this call.
    presets.SetValue(0); // choose "Default"
    EXPECT_EQ(Presets().CurrentPresetName, "Default");
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 55.0f);
    EXPECT_TRUE(N("UI/Screens/CoinA").ActiveSelf());

    presets.SetValue(1); // back to "Wide"
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 90.0f);
    EXPECT_FALSE(N("UI/Screens/CoinA").ActiveSelf());

    General().OnClickDeletePresetButton(); // "Default" comes back at once
    EXPECT_EQ(Presets().CurrentPresetName, "Default");
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 55.0f);
    EXPECT_TRUE(N("UI/Screens/CoinA").ActiveSelf());
    // After the fallback the edited values match "Default" in every field, so nothing of the
    // deleted preset is left in them.
    EXPECT_EQ(EditedDebugSettings::Values, Presets().GetDebugPreset("Default"));
}

TEST_F(Devmenu, AStoredCurrentNameWithoutItsPresetFallsBackToDefault) {
    Open();
    // A copy, because the next opening fills the static values again.
    DebugSettings defaults = EditedDebugSettings::Values;
    Presets().CurrentPresetName = "Gone";
    // With Filled still true the opening would skip loading the preset, and the unknown name would
    // not be looked up at all.
    EditedDebugSettings::Filled = false;
    Open();
    EXPECT_EQ(Presets().CurrentPresetName, "Default");
    EXPECT_EQ(EditedDebugSettings::Values, defaults);
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 55.0f);
}

TEST_F(Devmenu, MasterSwitchHidesEveryPartAndRestoresExactlyTheSwitchedOnOnes) {
    Open();
    // One part is switched off on its own first. This shows whether the master switch later
    // restores the earlier states or simply turns everything on.
    UIToggle("Coin").SetIsOn(false);
    EXPECT_FALSE(N("UI/Screens/CoinA").ActiveSelf());
    EXPECT_FALSE(N("UI/Screens/CoinB").ActiveSelf());
    EXPECT_FALSE(EditedDebugSettings::Values.ShowCoin);

    UIToggle("AllUI").SetIsOn(false);
    for (const char* part : {"Settings", "Level", "UpgradeA", "UpgradeB", "Nav", "Onboarding", "Fail", "End"}) {
        EXPECT_FALSE(N(std::string("UI/Screens/") + part).ActiveSelf()) << part;
    }
    // While the master switch is off the single switches are locked, though they keep their
    // positions.
    EXPECT_FALSE(UIToggle("Settings").Interactable());
    EXPECT_TRUE(EditedDebugSettings::Values.ShowSettingsButton); // the flags keep their states
    EXPECT_FALSE(EditedDebugSettings::Values.ShowAllUI);

    UIToggle("AllUI").SetIsOn(true);
    EXPECT_TRUE(N("UI/Screens/Settings").ActiveSelf());
    EXPECT_TRUE(N("UI/Screens/Fail").ActiveSelf());
    EXPECT_FALSE(N("UI/Screens/CoinA").ActiveSelf()); // its own switch is still off
    EXPECT_TRUE(UIToggle("Coin").Interactable());

    // Unlike the master switch, a reset also turns the parts back on that were switched off
    // singly.
    C<DebugUIView>("DebugViews/UIView").OnClickResetButton();
    EXPECT_TRUE(N("UI/Screens/CoinA").ActiveSelf());
    EXPECT_TRUE(EditedDebugSettings::Values.ShowCoin);
}

TEST_F(Devmenu, CameraSyncClampsToTheSliderRangesAndWritesTheClampedValueBack) {
    Open();
    // Written past the slider, which could not reach 270. The sync must bring it down to 180 in
    // the camera and in the edited values alike.
    EditedDebugSettings::Values.PlayingCamRotY = 270.0f;
    EditedDebugSettings::Values.PlayingCamDampingZ = 3.25f;
    EditedDebugSettings::Values.PlayingCamFOV = 70.0f;
    EditedDebugSettings::Values.EnableCamShake = false;
    InGameEvents::Trigger(DebugEventType::NeedsSyncSettings);
    EXPECT_FLOAT_EQ(EditedDebugSettings::Values.PlayingCamRotY, 180.0f);
    // Checked with a tolerance, as the angles are read back from the node's rotation.
    EXPECT_NEAR(N("Rig/Cam").LocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(N("Rig/Cam").LocalEulerAngles().x, 30.0f, 1e-3f); // pitch kept
    EXPECT_FLOAT_EQ(C<FramingBody>("Rig/Cam").zDamping, 3.25f);
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 70.0f);
    EXPECT_FALSE(C<CameraImpulseSource>("Rig/Brain").Enabled());
    EXPECT_EQ(C<TextLabel>(std::string(kPages) + "Camera/RotY/Value").Text(), "180.0");
    // 3.25 is exact in binary, so one decimal is a tie and goes to the even digit: 3.2, not 3.3.
    // Only the text is shortened; the camera still gets 3.25.
    EXPECT_EQ(C<TextLabel>(std::string(kPages) + "Camera/DampingZ/Value").Text(), "3.2"); // one decimal

    // Puts back the 55 the camera had when the scene was loaded, not the 70 set above.
    C<DebugCameraView>("DebugViews/CameraView").OnClickResetFOVButton();
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 55.0f);
    EXPECT_FLOAT_EQ(EditedDebugSettings::Values.PlayingCamFOV, 55.0f);
}

TEST_F(Devmenu, LanguageDropdownSetsTheLanguageWithoutAReload) {
    Open();
    Dropdown& languages = C<Dropdown>(std::string(kPages) + "General/LangDropdown");
    const std::vector<std::string>& names = t.runtime.GetService<Localization>().Languages();
    ASSERT_EQ(languages.Options(), names);
    // A second language is needed to have something to change to.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[static_cast<std::size_t>(languages.Value())], "English");
    // Picks an index that is surely not English: 1 if English comes first, otherwise 0.
    const int other = names[0] == "English" ? 1 : 0;
    languages.SetValue(other);
    EXPECT_EQ(t.runtime.GetService<Localization>().CurrentLanguage(), names[static_cast<std::size_t>(other)]);
    // Here a scene load would be wrong, whereas choosing from the language scene does ask for one.
    EXPECT_FALSE(t.runtime.HasPendingSceneLoad());
}

// The general page reads the frame meter once a second: headless frames are exactly 1/60 s, and
// one long frame shows as the worst; between readings the text stays as it is.
TEST_F(Devmenu, GeneralPageShowsEachSecondOfFrames) {
    Open();
    const TextLabel& label = C<TextLabel>(std::string(kPages) + "General/FrameStats");
    const FrameMeter& meter = t.runtime.GetService<FrameMeter>();
    const auto untilReading = [&] {
        const std::uint64_t seen = meter.Readings();
        // The limit of 200 frames is about 3.3 seconds, enough for several readings. A meter that
        // has stopped then fails the next line and does not hang the test.
        for (int i = 0; i < 200 && meter.Readings() == seen; ++i) t.Frames(1);
        ASSERT_GT(meter.Readings(), seen);
        t.Frames(1); // the view shows it on its next update
    };
    untilReading();
    EXPECT_EQ(label.Text(), "60.0 fps   16.67 ms mean   16.67 ms worst");

    untilReading();
    // These 20 frames take about 0.33 s and the long step 0.4 s, so the second is not over and the
    // text must not have changed. About 16 short frames complete it, which makes some 37 frames
    // instead of 60.
    t.Frames(20);
    t.runtime.Step(0.4);
    const std::string before = label.Text();
    EXPECT_EQ(before, "60.0 fps   16.67 ms mean   16.67 ms worst");
    untilReading();
    EXPECT_NE(label.Text().find("ms mean   400.00 ms worst"), std::string::npos) << label.Text();
    const int frames = meter.Last().frames;
    EXPECT_LT(frames, 60);
    char fps[16];
    // The expected rate is formatted from the meter's own reading, so the test does not depend on
    // the exact number of frames.
    std::snprintf(fps, sizeof fps, "%.1f fps", meter.Last().framesPerSecond);
    // Searching backwards from position 0 can match only at the start, so this means that the text
    // begins with the rate.
    EXPECT_EQ(label.Text().rfind(fps, 0), 0u) << label.Text();

    // With a renderer the last frame's draw calls follow.
    FrameReading reading;
    reading.framesPerSecond = 59.94;
    reading.meanMs = 16.684;
    reading.worstMs = 33.3;
    // Shows the rounding of each figure: one decimal for the rate (59.94 to 59.9), two for the
    // times (16.684 to 16.68, and 33.3 padded to 33.30).
    EXPECT_EQ(General().FormatFrameStats(reading, 12), "59.9 fps   16.68 ms mean   33.30 ms worst   12 draws");
}

TEST_F(Devmenu, CoinFieldTakesOnlyAWholeNonNegativeNumber) {
    Open();
    // A known amount other than zero, so a refused entry that cleared the coins would be noticed.
    saves->Data().StoredCoin = 40;
    TextInput& coins = C<TextInput>(std::string(kPages) + "General/CoinValueInput");
    // A negative number, plain letters, digits with a letter behind them, and a number too large
    // for a 32-bit int, whose limit is 2147483647.
    for (const char* bad : {"-5", "abc", "12x", "99999999999"}) {
        coins.SetText(bad);
        coins.Focus();
        coins.PressKey(UiKey::Enter);
        EXPECT_EQ(saves->Data().StoredCoin, 40) << bad;
        // A refused entry stays in the field, while an accepted one empties it, as the end of the
        // test shows.
        EXPECT_EQ(coins.Text(), bad);
    }
    // The last refused text is still there; without clearing it the typed digits would be added to
    // it.
    coins.SetText("");
    coins.Focus();
    coins.Type("250");
    coins.PressKey(UiKey::Enter);
    EXPECT_EQ(saves->Data().StoredCoin, 250);
    // The counter on the coin screen follows at once, without a reload.
    EXPECT_EQ(C<TextLabel>("UI/Screens/CoinA/Text").Text(), "250");
    EXPECT_EQ(coins.Text(), "");
}

TEST_F(Devmenu, UnlockGivesEveryCommonGuitarAndResetEmptiesTheStoreBeforeANewRun) {
    Open();
    General().OnClickUnlockAllSkinButton();
    // Counted from the shipped settings, so the test still fits when guitars are added.
    const std::size_t guitars = GameSetting::Skin().BarbellSkinsCommon().size();
    ASSERT_GT(guitars, 1u);
    EXPECT_EQ(saves->Data().UnlockedCommonBarbellSkins.size(), guitars);
    EXPECT_EQ(saves->Data().UnlockedRareBarbellSkins, std::vector<int>{}); // only the common guitars
    // The coins and the preset below are stored as well as held in memory, so the reset has
    // something to remove in both places.
    saves->Data().StoredCoin = 500;
    saves->Save();
    ASSERT_TRUE(store->records.count("PresetSaveData"));

    // A preset of the player's own, held in memory and stored.
    saves->PresetData().AddDebugPreset("Mine", EditedDebugSettings::Values);
    saves->PresetData().CurrentPresetName = "Mine";
    saves->SavePresetData();
    ASSERT_TRUE(EditedDebugSettings::Filled);

    General().OnClickResetAllDataButton();
    // Compared with a fresh record, so a field added later is covered without touching this line.
    EXPECT_EQ(saves->Data(), SaveData{});
    EXPECT_FALSE(store->records.count("PresetSaveData"));
    EXPECT_EQ(store->records.at("SaveData").at("StoredCoin"), 0); // the reload saved the defaults
    EXPECT_TRUE(t.runtime.HasPendingSceneLoad());
    // Nothing deleted is held in memory to come back or be written again.
    EXPECT_TRUE(saves->PresetData().DebugSettingPresets.empty());
    EXPECT_EQ(saves->PresetData().CurrentPresetName, PresetSaveData{}.CurrentPresetName);
    EXPECT_FALSE(EditedDebugSettings::Filled);
    // Saving writes whatever is in memory. If the reset had emptied only the store, "Mine" would
    // come back here.
    saves->SavePresetData();
    EXPECT_FALSE(store->records.at("PresetSaveData").at("DebugSettingPresets").contains("Mine"));
}

TEST_F(Devmenu, TabsShowOnePageAndTheOthersIgnoreTouches) {
    Open();
    const char* pages[] = {"General", "Object", "UI", "Camera"};
    const char* tabs = "UI/DebugWindow/SafeArea/Panel/Tabs/";
    // Runs from the last tab to the first because the window opens on General; starting there
    // would select the page already shown.
    for (int selected = 3; selected >= 0; --selected) {
        // Pressing the button also tests that the template wires it to the right tab, which a
        // direct call would miss.
        C<Button>(std::string(tabs) + pages[selected]).OnClick().Invoke(); // the tab's button
        EXPECT_EQ(Menu().CurrentTab(), static_cast<DebugMenuTab>(selected));
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(pages[i]);
            const GroupFader& page = C<GroupFader>(std::string(kPages) + pages[i]);
            EXPECT_EQ(page.Alpha(), i == selected ? 1.0f : 0.0f);
            EXPECT_EQ(page.Interactable(), i == selected);
            // Alpha alone would hide a page but let it go on catching touches meant for the
            // visible one, so all three properties have to change together.
            EXPECT_EQ(page.BlocksPointerHits(), i == selected);
            const Image& tab = C<Image>(std::string(tabs) + pages[i]);
            EXPECT_EQ(tab.GetColor(), i == selected ? *Color::Parse("#ffb020ff") : *Color::Parse("#d9cff5ff"));
        }
    }
}

TEST_F(Devmenu, SyncingTheObjectViewNeverChangesTheFog) {
    Open();
    RenderSettings& render = t.runtime.GetService<RenderSettings>();
    C<Toggle>(std::string(kPages) + "Object/Fog/Box").SetIsOn(false);
    EXPECT_FALSE(render.fog);
    C<Toggle>(std::string(kPages) + "Object/Scenery/Box").SetIsOn(false);
    EXPECT_FALSE(N("Env").ActiveSelf());
    // The fog is turned on behind the view's back, after its toggle was set to off. A sync that
    // pushed the toggle's state would switch it off again.
    render.fog = true;
    // The scenery is changed in the same step to prove that the sync ran; otherwise the fog check
    // would also pass if nothing had happened.
    EditedDebugSettings::Values.ShowEnv = true;
    InGameEvents::Trigger(DebugEventType::NeedsSyncSettings);
    EXPECT_TRUE(render.fog);
    EXPECT_TRUE(N("Env").ActiveSelf());
}

TEST_F(Devmenu, AReloadedSceneGetsTheEditedValuesAgain) {
    Open();
    UIToggle("Nav").SetIsOn(false);
    CamSlider("FOV").SetValue(100.0f);
    C<Toggle>(std::string(kPages) + "Object/Scenery/Box").SetIsOn(false);
    LoadFixture(); // a fresh scene: new views, new screens, new camera
    // The window is not opened again: the new views apply the edited values themselves, which are
    // static and so survive the change of scene.
    EXPECT_FALSE(N("UI/Screens/Nav").ActiveSelf());
    EXPECT_TRUE(N("UI/Screens/Settings").ActiveSelf());
    EXPECT_FLOAT_EQ(C<VirtualCamera>("Rig/Cam").lens.fieldOfView, 100.0f);
    EXPECT_FALSE(N("Env").ActiveSelf());
    EXPECT_FALSE(UIToggle("Nav").IsOn());
}

TEST_F(Devmenu, DeveloperSceneSwitchesStartFromTheStaticsAndCheatsChangeTheRecord) {
    // Set before the scene is loaded, because its toggles take their starting state from these
    // statics.
    DebugMenuController::ShowBannerAds = false;
    DebugMenuController::SendAnalyticsEvent = false;
    ASSERT_TRUE(t.runtime.LoadSceneNow("DebugMenu"));
    t.Frames(2);
    const std::string panel = "Canvas/SafeArea/Panel/";
    EXPECT_FALSE(C<Toggle>(panel + "Banner/Box").IsOn());
    EXPECT_TRUE(C<Toggle>(panel + "Interstitial/Box").IsOn());
    // Off from the data on: its check mark is hidden although the data leaves it active.
    EXPECT_FALSE(C<Toggle>(panel + "Analytics/Box").IsOn());
    EXPECT_FALSE(N(panel + "Analytics/Box/Check").ActiveSelf());
    EXPECT_FALSE(N(panel + "Banner/Box/Check").ActiveSelf());
    // From here on the toggle writes back to the static it was started from.
    C<Toggle>(panel + "Analytics/Box").SetIsOn(true);
    EXPECT_TRUE(DebugMenuController::SendAnalyticsEvent);
    // Both values would outlast this test, so they are set again for whatever runs next.
    DebugMenuController::ShowBannerAds = true;
    DebugMenuController::SendAnalyticsEvent = false;

    C<Button>(panel + "MaxCoin").OnClick().Invoke();
    EXPECT_EQ(saves->Data().StoredCoin, 999999);
    C<Button>(panel + "UnlockSkins").OnClick().Invoke();
    const SkinSetting& skins = GameSetting::Skin();
    EXPECT_EQ(saves->Data().UnlockedRareCharSkins.size(), skins.CharSkinsRare().size());
    EXPECT_EQ(saves->Data().UnlockedEpicBarbellSkins.size(), skins.BarbellSkinsEpic().size());
    ASSERT_FALSE(saves->Data().UnlockedCommonCharSkins.empty());
    // Unlocked skins are recorded as indices counted from zero, so the last one is the count minus
    // one.
    EXPECT_EQ(saves->Data().UnlockedCommonCharSkins.back(), static_cast<int>(skins.CharSkinsCommon().size()) - 1);

    C<Button>(panel + "SelectLanguage").OnClick().Invoke();
    t.Frames(2); // the load happens at the end of the frame
    const std::vector<std::string>& languages = t.runtime.GetService<Localization>().Languages();
    // Fetched after the load, from the language scene that has replaced the menu.
    Node& grid = N("Canvas/SafeArea/Panel/Grid");
    ASSERT_EQ(grid.ChildCount(), languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // One grid entry per language, in the order of the localization list, with its label as
        // first child.
        EXPECT_EQ(grid.Child(i)->Child(0)->GetComponent<TextLabel>()->Text(), languages[i]);
    }
    grid.Child(languages.size() - 1)->GetComponent<Button>()->OnClick().Invoke();
    EXPECT_EQ(t.runtime.GetService<Localization>().CurrentLanguage(), languages.back());
    EXPECT_TRUE(t.runtime.HasPendingSceneLoad()); // a new run starts
}

TEST(PresetNameRule, JudgesTypedNames) {
    // The names of 32 and 33 characters mark the length limit. Blanks alone count as empty, blanks
    // inside a name are allowed, and one at the end makes it invalid.
    const struct {
        std::string name;
        PresetNameVerdict verdict;
    } cases[] = {
        {"", PresetNameVerdict::Empty},
        {" \t ", PresetNameVerdict::Empty},
        {"Fast run 2", PresetNameVerdict::Valid},
        {"wide_fov-1.5 (test)", PresetNameVerdict::Valid},
        {std::string(32, 'x'), PresetNameVerdict::Valid},
        {std::string(33, 'x'), PresetNameVerdict::Invalid},
        {"../../etc", PresetNameVerdict::Invalid},
        {"a\\b", PresetNameVerdict::Invalid},
        {"tab\tinside", PresetNameVerdict::Invalid},
        {"trailing ", PresetNameVerdict::Invalid},
        {"caf\xc3\xa9", PresetNameVerdict::Invalid},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(PresetNameRule::Check(c.name, &why), c.verdict) << c.name;
        // A reason is given only for invalid names; an empty or valid one must leave the text
        // untouched.
        EXPECT_EQ(why.empty(), c.verdict != PresetNameVerdict::Invalid) << c.name;
    }
}

TEST(DebugColorPreviewButton, HexShowsRedGreenBlueWithoutAlpha) {
    // Half of 255 is 127.5, which is rounded up to 128, or 80 in hex. The alpha of 0.2 leaves no
    // trace.
    EXPECT_EQ(DebugColorPreviewButton::HexOf(Color{1.0f, 0.5f, 0.0f, 0.2f}), "FF8000");
    EXPECT_EQ(DebugColorPreviewButton::HexOf(Color{0.0f, 0.0f, 0.0f, 1.0f}), "000000");
    // Values outside 0 to 1 are clamped, so 2 gives FF and -1 gives 00. 0.0627 times 255 is about
    // 15.99 and must become 10; cutting it off would give 0F.
    EXPECT_EQ(DebugColorPreviewButton::HexOf(Color{2.0f, -1.0f, 0.0627f, 1.0f}), "FF0010");
}

// The window drawn per tab to devmenu_<Tab>.png beside the test binary, to be looked at.
TEST_F(Devmenu, EveryTabIsDrawnToAPicture) {
    constexpr int kW = 540, kH = 960;
    // The window brings the GL context, so it is made before the font and sprites are loaded and
    // drawing is enabled.
    glWindow.emplace(kW, kH);
    // A machine without GL skips the test, as the pictures cannot be drawn there.
    if (!*glWindow) GTEST_SKIP() << "no GL context: " << glWindow->error;
    UiSystem& ui = t.runtime.GetService<UiSystem>();
    ui.LoadSpriteAssets(AssetFolders(test::ShippedAssets()));
    ASSERT_TRUE(ui.LoadFont());
    ui.EnableDrawing();
    Open();
    // Forced to full opacity, so the pictures do not depend on how far a fade has come.
    C<GroupFader>("UI/DebugWindow").SetAlpha(1.0f);
    N("UI/Screens").SetActive(false);
    // Gives the preset list a second entry and the page a message to show.
    CreatePreset("Tuned");
    t.Seconds(1.1); // a reading of the frame meter on the general page
    const char* pages[] = {"General", "Object", "UI", "Camera"};
    for (int i = 0; i < 4; ++i) {
        Menu().OnClickTabButton(i);
        t.Seconds(0.2);
        EXPECT_TRUE(test::WriteUiPicture(ui, kW, kH, std::string("devmenu_") + pages[i] + ".png"));
    }
    // The two developer scenes replace the fixture scene and are drawn the same way, at the same
    // size.
    for (const char* scene : {"DebugMenu", "SelectLanguage"}) {
        ASSERT_TRUE(t.runtime.LoadSceneNow(scene));
        t.Frames(2);
        EXPECT_TRUE(test::WriteUiPicture(ui, kW, kH, std::string("devmenu_scene_") + scene + ".png"));
    }
}

} // namespace
} // namespace encore
