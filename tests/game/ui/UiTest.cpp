// The windows of a run, built from a small interface tree read through the data layer: the
// window manager's start-up hides, life-cycle calls, same-update order rule and routines; the
// home window's start; the coin counter, the pooled coin arrival images, the payout and the
// settings hold; the animated buttons.
#include "engine/audio/AudioSystem.h"
#include "engine/data/DataService.h"
#include "engine/data/TemplatePool.h"
#include "engine/platform/HapticsRecording.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/platform/RawInput.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiData.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/flow/CourseBuilderOverride.h"
#include "game/flow/GameManager.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/InputManager.h"
#include "game/input/RegisterInputComponents.h"
#include "game/ui/EnterDoorText.h"
#include "game/ui/FunctionalButton.h"
#include "game/ui/IWindowLifecycle.h"
#include "game/ui/PlayingWindowHandler.h"
#include "tests/support/AllocationCounter.h"
#include "game/ui/PraiseText.h"
#include "game/ui/RegisterUiComponents.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/StackPointText.h"
#include "game/ui/SafeAreaPadding.h"
#include "game/ui/SettingWindowHandler.h"
#include "game/ui/StoredCoinArea.h"
#include "game/ui/SystemMessageText.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZimRoundedButton.h"
#include "tests/game/ui/UiGameHarness.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace encore {

// Records the life-cycle calls it receives. Placed first on a window node, it is the life-cycle
// component the window manager finds.
class LifecycleProbe final : public Component, public IWindowLifecycle {
public:
    // Each override only forwards its own name to Note, so the order of entries in `calls` is the
    // order in which the window manager made the calls.
    void WindowWillAppear() override { Note("WillAppear"); }
    void WindowDidAppear() override { Note("DidAppear"); }
    void WindowWillDisappear() override { Note("WillDisappear"); }
    void WindowDidDisappear() override { Note("DidDisappear"); }
    // Grows for the life of the node. The start-up hides leave two entries here, so a test that
    // looks at later calls clears it first.
    std::vector<std::string> calls;

private:
    // Adds the canvas state at the moment of the call to the name, for example "WillAppear+on".
    // That lets one comparison check both the call order and when the canvas is switched. A node
    // without a Canvas is noted as "+off", the same as a disabled one.
    void Note(const char* call) {
        const Canvas* canvas = GetNode().GetComponent<Canvas>();
        calls.push_back(std::string(call) + (canvas && canvas->Enabled() ? "+on" : "+off"));
    }
};

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The default size equals the 1080 x 1920 screen that Start() sets, so a node built without
// arguments covers it. Two-number braces become JSON arrays here, while the returned braces become
// an object because each element is a pair that begins with a string.
json RectOf(json anchoredPosition = {0, 0}, json size = {1080, 1920}) {
    return {{"type", "RectTransform"}, {"_anchoredPosition", anchoredPosition}, {"_sizeDelta", size}};
}

// A window node: rectangle filling the root, canvas, fader, then its components.
json Window(const std::string& name, json components, json children = json::array()) {
    // The given components are appended after the three common ones in the order passed. A window
    // that lists LifecycleProbe before its handler therefore has the probe found first.
    json list = json::array({RectOf(), {{"type", "Canvas"}}, {{"type", "GroupFader"}}});
    for (auto& c : components) list.push_back(c);
    return {{"name", name}, {"components", list}, {"children", children}};
}

// Builds the template the tests instantiate. References between nodes are written as paths that
// start below UIRoot, with ":Type" when a component is meant and "@Name" for a template. Renaming
// a node means changing each path that runs through it, here and in the tests.
json TestTree() {
    json coin = {{"name", "Coins"},
                 {"components", {RectOf({0, 800}, {300, 100}), {{"type", "StoredCoinArea"}, {"_coinImageRect", "Playing/Coins/Icon"}, {"_coinText", "Playing/Coins/Text:TextLabel"}}}},
                 {"children", {{{"name", "Icon"}, {"components", {RectOf({-100, 0}, {80, 80}), {{"type", "Image"}}}}},
                               {{"name", "Text"}, {"components", {RectOf({50, 0}, {200, 80}), {{"type", "TextLabel"}}}}}}}};
    // The result window gets a deep copy of the coin counter. Index 1 is the StoredCoinArea, after
    // the RectTransform. Both of its paths must be rewritten, or the result counter would drive
    // the icon and text of the playing window.
    json resultCoins = coin;
    resultCoins["components"][1]["_coinImageRect"] = "Result/Coins/Icon";
    resultCoins["components"][1]["_coinText"] = "Result/Coins/Text:TextLabel";
    // Setting, Result, Failed, DebugMenu and TemplateResult carry a probe; Home, Playing and
    // DebugButton do not, which gives the start-up test both kinds of window. The gain and loss
    // pop-ups are only named here, and their templates are not among the files the fixture writes.
    json nodes = json::array({
        Window("Home", {{{"type", "HomeWindowHandler"}, {"_settingButton", "Home/Setting:Button"}}},
               {{{"name", "Setting"}, {"components", {RectOf({400, 800}, {200, 200}), {{"type", "Image"}}, {{"type", "Button"}}}}}}),
        Window("Playing", {{{"type", "PlayingWindowHandler"}, {"_storedCoinArea", "Playing/Coins:StoredCoinArea"}, {"_coinCorrectImageTemplate", "@CoinImage"},
                           {"_gainPointTextTemplate", "@GainPointText"}, {"_losePointTextTemplate", "@LosePointText"}}}, {coin}),
        Window("Setting", {{{"type", "LifecycleProbe"}}, {{"type", "SettingWindowHandler"}, {"_popupBase", "Setting/Popup"},
                                                           {"_languageText", "Setting/Popup/Language:TextLabel"}}},
               {{{"name", "Popup"}, {"components", {RectOf({0, 0}, {800, 800})}},
                 {"children", {{{"name", "Language"}, {"components", {RectOf({0, 0}, {300, 100}), {{"type", "TextLabel"}}}}}}}}}),
        Window("Result", {{{"type", "LifecycleProbe"}}, {{"type", "ResultWindowHandler"}, {"_storedCoinArea", "Result/Coins:StoredCoinArea"}, {"_earnedText", "Result/Earned:TextLabel"}}},
               {resultCoins, {{"name", "Earned"}, {"components", {RectOf({0, 200}, {600, 100}), {{"type", "TextLabel"}}}}}}),
        Window("Failed", {{{"type", "LifecycleProbe"}}, {{"type", "FailedWindowHandler"}}}),
        Window("DebugButton", {{{"type", "DebugButtonWindowHandler"}}}),
        Window("DebugMenu", {{{"type", "LifecycleProbe"}}}),
        Window("TemplateResult", {{{"type", "LifecycleProbe"}}, {{"type", "TemplateResultWindowHandler"}}}),
        {{"name", "Buttons"}, {"components", {RectOf()}}, {"children", {
            {{"name", "Functional"},
             {"components", {RectOf({0, 0}, {400, 140}), {{"type", "GroupFader"}}, {{"type", "Image"}}, {{"type", "Button"}},
                             {{"type", "FunctionalButton"}, {"_buttonCanvasGroup", "Buttons/Functional"}, {"_leftImage", "Buttons/Functional/Left"},
                              {"_loadingSprite", "Gear"}, {"_enableShine", true}, {"_shineAnimDuration", 0.5}, {"_shineInterval", 1.0},
                              {"_shineRectTransform", "Buttons/Functional/Shine"}, {"_scaleAnimInterval", 0.5}}}},
             {"children", {{{"name", "Left"}, {"active", false}, {"components", {RectOf({-150, 0}, {60, 60}), {{"type", "Image"}}}}},
                           {{"name", "Shine"}, {"components", {RectOf({-120, 0}, {40, 140}), {{"type", "Image"}}}}}}}},
            {{"name", "Rounded"},
             {"components", {RectOf({0, -300}, {100, 140}), {{"type", "GroupFader"}}, {{"type", "Image"}},
                             {{"type", "ZimRoundedButton"}, {"_twinkleEffect", "Buttons/Rounded/Twinkle"}, {"_button", "Buttons/Rounded"}}}},
             {"children", {{{"name", "Twinkle"}, {"components", {RectOf({-200, 0}, {40, 140}), {{"type", "Image"}}}}}}}}}}},
        {{"name", "Popups"}, {"components", {RectOf()}}, {"children", {
            {{"name", "Praise"}, {"components", {RectOf(), {{"type", "TextLabel"}}, {{"type", "PraiseText"}, {"_rect", "Popups/Praise"}, {"_text", "Popups/Praise:TextLabel"}}}}},
            {{"name", "System"}, {"components", {RectOf(), {{"type", "GroupFader"}}, {{"type", "TextLabel"}},
                                                 {{"type", "SystemMessageText"}, {"_canvasGroup", "Popups/System"}, {"_text", "Popups/System:TextLabel"}}}}},
            {{"name", "Door"}, {"components", {RectOf(), {{"type", "TextLabel"}}, {{"type", "EnterDoorText"}, {"_rect", "Popups/Door"}, {"_text", "Popups/Door:TextLabel"}}}}}}}},
    });
    // The manager reaches its windows through these references. TemplateResult is in the tree but
    // not wired here, so it keeps the state it was laid out with. The debug window is referenced
    // by component type, and the probe is the component named.
    return {{"name", "UIRoot"},
            {"components", {RectOf(), {{"type", "Canvas"}},
                            {{"type", "UIManager"}, {"_homeWindow", "Home"}, {"_playingWindow", "Playing"}, {"_settingWindow", "Setting"},
                             {"_resultWindow", "Result"}, {"_failedWindow", "Failed"}, {"_debugButtonWindow", "DebugButton"},
                             {"_debugWindow", "DebugMenu:LifecycleProbe"}}}},
            {"children", nodes}};
}

// Fixture for one test case. The base constructor makes the empty overlay; this one then writes
// the files, registers the probe, calls Start() and creates the tree, in that order. Tests that
// loop over cases declare it inside the loop, so one is torn down before the next replaces the
// event observer and the settings again.
struct Ui : test::UiGameHarness {
    explicit Ui(bool creative = false) : UiGameHarness("encore-ui-") {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before Start() sets up the data service over the overlay.
        std::ofstream(overlay / "templates" / "test" / "TestUi.json") << TestTree().dump();
        // The playing window takes its "@CoinImage" from this small template, whose name is also
        // the node name and pool key the coin tests look up.
        std::ofstream(overlay / "templates" / "test" / "CoinImage.json")
            << json{{"name", "CoinImage"}, {"components", {RectOf({0, 0}, {80, 80}), {{"type", "Image"}}}}}.dump();
        // Copies the shipped general settings and changes one flag, so the other values stay as
        // shipped. The file must be in the overlay before Start(), which is where the settings are
        // loaded.
        if (creative) {
            std::ifstream in(test::ShippedAssets() / "settings" / "GeneralSetting.json");
            json general = json::parse(in);
            general["_isCreative"] = true;
            std::ofstream(overlay / "settings" / "GeneralSetting.json") << general.dump();
        }
        // The tree names this type, so it has to be registered before the template is instantiated
        // below.
        registry.Component<LifecycleProbe>("LifecycleProbe");
        Start();
        // No frame has run when the constructor returns. Whatever the components ask for during
        // creation is still pending, and a test that needs the start-up hides done runs one frame
        // first.
        root = t.runtime.GetService<DataService>().Templates().Instantiate("TestUi");
    }

    // Takes a path below the root. The result is dereferenced unchecked, so the node must exist in
    // TestTree(); the same holds for the components the helpers below fetch.
    Node& W(const char* name) const { return *root->Find(name); }
    GroupFader& Fader(const char* name) const { return *W(name).GetComponent<GroupFader>(); }
    bool CanvasOn(const char* name) const { return W(name).GetComponent<Canvas>()->Enabled(); }
    // Works only for windows that carry a LifecycleProbe. The reference is to the live list, so a
    // test can clear it through this call.
    std::vector<std::string>& Calls(const char* name) const { return W(name).GetComponent<LifecycleProbe>()->calls; }
    // True only when fully faded in and taking touches. A window halfway through a fade gives
    // false, so a false result does not prove that it is hidden; tests that need that compare the
    // alpha with 0. The canvas is not looked at.
    bool Visible(const char* name) const {
        const GroupFader& f = Fader(name);
        return f.Alpha() == 1.0f && f.Interactable() && f.BlocksPointerHits();
    }
    UIManager& Manager() const { return *root->GetComponent<UIManager>(); }

    // Null if the template could not be created; the first test asserts on it, the others rely on
    // it.
    Node* root = nullptr;
};

using Calls = std::vector<std::string>;

TEST(UIManager, StartUpHidesEveryWindowAndOnlyLifecycleWindowsGetCallsAndLoseTheirCanvas) {
    Ui ui;
    ASSERT_NE(ui.root, nullptr);
    // The hides were asked for inside the creation; they take effect at the first update.
    EXPECT_TRUE(ui.Calls("Setting").empty());
    ui.t.Frames(1);
    // Both calls are noted with the canvas still on, yet it is off after the frame: the manager
    // disables it only after WindowDidDisappear has returned.
    for (const char* name : {"Setting", "Result", "Failed", "DebugMenu"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ui.Calls(name), (Calls{"WillDisappear+on", "DidDisappear+on"}));
        EXPECT_FALSE(ui.CanvasOn(name));
        EXPECT_EQ(ui.Fader(name).Alpha(), 0.0f);
    }
    // These windows have no probe. They are faded out and stop taking touches, but their canvas
    // stays enabled.
    for (const char* name : {"Home", "Playing", "DebugButton"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ui.CanvasOn(name));
        EXPECT_EQ(ui.Fader(name).Alpha(), 0.0f);
        EXPECT_FALSE(ui.Fader(name).Interactable());
    }
    // More frames must not repeat the hides: still the two calls from the first update, not four.
    ui.t.Frames(3);
    EXPECT_EQ(ui.Calls("Setting").size(), 2u);
}

TEST(UIManager, FadesTakingEffectInTheSameUpdateApplyInRequestOrder) {
    Ui ui;
    // StageLoaded in the same frame as the start-up hides: the show, asked last, wins.
    InGameEvents::Trigger(GameEventType::StageLoaded);
    ui.t.Frames(1);
    EXPECT_TRUE(ui.Visible("Home"));
    EXPECT_FALSE(ui.Visible("DebugButton"));

    // A show and a hide of the settings window asked in one frame: the hide decides, and the
    // life-cycle calls come in request order with the canvas switched around them.
    ui.Calls("Setting").clear();
    // Both requests have a fade time of zero, so each runs from start to end within the next
    // update and neither is dropped in favour of the other.
    ui.Manager().SetWindowVisible(WindowType::Setting, true, 0.0f, 0.0f);
    ui.Manager().SetWindowVisible(WindowType::Setting, false, 0.0f, 0.0f);
    ui.t.Frames(1);
    // The start-up hide had left the canvas off, so "+on" in the first entry shows that it is
    // enabled before WindowWillAppear is called. The last entry shows that it is disabled only
    // after WindowDidDisappear.
    EXPECT_EQ(ui.Calls("Setting"), (Calls{"WillAppear+on", "DidAppear+on", "WillDisappear+on", "DidDisappear+on"}));
    EXPECT_FALSE(ui.CanvasOn("Setting"));
    EXPECT_EQ(ui.Fader("Setting").Alpha(), 0.0f);
}

TEST(UIManager, SettingsFadeTakesTouchesAtOnceWhenShownAndDropsThemAtOnceWhenHidden) {
    Ui ui;
    ui.t.Frames(1);
    ui.Calls("Setting").clear();
    ui.Manager().SetWindowVisible(WindowType::Setting, true, 0.3f, 0.0f);
    // Interactive inside the call, before any alpha change.
    EXPECT_TRUE(ui.Fader("Setting").Interactable());
    // Touches are switched in the call itself, while the fade and the life-cycle calls wait for an
    // update.
    EXPECT_EQ(ui.Fader("Setting").Alpha(), 0.0f);
    ui.t.Frames(1);
    EXPECT_EQ(ui.Calls("Setting"), (Calls{"WillAppear+on"}));
    // Longer than the 0.3 s fade. WindowDidAppear belongs to the end of the fade, which is why it
    // was absent after the first frame.
    ui.t.Seconds(0.35);
    EXPECT_EQ(ui.Calls("Setting"), (Calls{"WillAppear+on", "DidAppear+on"}));
    EXPECT_TRUE(ui.Visible("Setting"));
    ui.Manager().SetWindowVisible(WindowType::Setting, false, 0.3f, 0.0f);
    EXPECT_FALSE(ui.Fader("Setting").Interactable());
    EXPECT_FALSE(ui.Fader("Setting").BlocksPointerHits());
    // The two waits of 0.2 s bracket the 0.3 s fade: at 0.2 s the canvas must still draw, at 0.4 s
    // it must be off.
    ui.t.Seconds(0.2);
    EXPECT_TRUE(ui.CanvasOn("Setting")); // still fading out
    ui.t.Seconds(0.2);
    EXPECT_EQ(ui.Calls("Setting").back(), "DidDisappear+on");
    EXPECT_FALSE(ui.CanvasOn("Setting"));
}

TEST(UIManager, TemplateTypesAndValuesOutsideTheTableAreIgnored) {
    Ui ui;
    ui.t.Frames(1);
    // The cast gives a value the manager has no window for, which must be ignored rather than
    // looked up.
    for (WindowType type : {WindowType::TemplateResult, WindowType::TemplateFailed, static_cast<WindowType>(42)}) {
        EXPECT_FALSE(UIManager::IsRouted(type));
        ui.Manager().SetWindowVisible(type, true, 0.3f, 0.0f);
    }
    // Longer than the 0.3 s fade asked for. A finished show would also leave alpha 1 and the
    // canvas on, so the empty call list is what tells an ignored request from one that was carried
    // out.
    ui.t.Seconds(0.5);
    EXPECT_TRUE(ui.Calls("TemplateResult").empty());
    EXPECT_EQ(ui.Fader("TemplateResult").Alpha(), 1.0f); // untouched: as laid out
    EXPECT_TRUE(ui.CanvasOn("TemplateResult"));
}

TEST(UIManager, LevelClearShowsTheResultAfterHalfASecondExceptInCreativeBuilds) {
    for (bool creative : {false, true}) {
        SCOPED_TRACE(creative ? "creative" : "normal");
        Ui ui(creative);
        InGameEvents::Trigger(GameEventType::StageLoaded);
        InGameEvents::Trigger(GameEventType::LevelStart);
        ui.t.Frames(1);
        ASSERT_TRUE(ui.Visible("Playing"));
        InGameEvents::Trigger(GameEventType::NeedsShowResult);
        // Ends just short of the half second. The next wait brings the total to 0.85 s, which
        // leaves 0.35 s for the fade after the delay.
        ui.t.Seconds(0.45);
        EXPECT_EQ(ui.Fader("Result").Alpha(), 0.0f);
        ui.t.Seconds(0.4);
        // In a creative build the request changes nothing: the playing window stays fully visible
        // and the result stays away. In a normal build the two swap.
        EXPECT_EQ(ui.Visible("Result"), !creative);
        EXPECT_EQ(ui.Visible("Playing"), creative);
    }
}

TEST(UIManager, DeathShowsTheFailureWindowAfterOneSecondAlsoInCreativeBuilds) {
    for (bool creative : {false, true}) {
        SCOPED_TRACE(creative ? "creative" : "normal");
        Ui ui(creative);
        InGameEvents::Trigger(GameEventType::LevelStart);
        ui.t.Frames(1);
        InGameEvents::Trigger(GameEventType::PlayerDeath);
        // Just short of the one second. By now the playing window has started to go or has gone,
        // while the failure window has not begun to fade in; that comes within the next 0.4 s, at
        // 1.35 s in all.
        ui.t.Seconds(0.95);
        EXPECT_FALSE(ui.Visible("Playing"));
        EXPECT_EQ(ui.Fader("Failed").Alpha(), 0.0f);
        ui.t.Seconds(0.4);
        EXPECT_TRUE(ui.Visible("Failed"));
    }
}

TEST(HomeWindow, StartsTheRunOnceOnTheFirstPressOutsideTheInterfaceAfterTheSpawn) {
    Ui ui;
    Node& flow = ui.t.scene().CreateNode("GameManager");
    // Replaces course building with a function that does nothing. It never calls the function it
    // is handed, so no stage event comes from there and the test fires StageLoaded and
    // PlayerSpawned itself. It is set before the GameManager is added.
    ui.t.runtime.GetService<CourseBuilderOverride>().Use([](bool, std::function<void()>) {});
    flow.AddComponent<GameManager>();
    InGameEvents::Trigger(GameEventType::StageLoaded);
    RawInput& raw = ui.t.runtime.GetService<RawInput>();
    // The same size as the interface screen, so a pointer position and a layout position are the
    // same numbers.
    raw.SetScreenSize({1080.0f, 1920.0f});
    ui.t.runtime.GetService<UiSystem>().UsePlatformPointer();
    // Holds for two frames and then leaves two frames released, so that updates see the press and
    // the release as separate states and two presses in a row do not merge.
    const auto press = [&](Vec2 p) {
        raw.InjectMouseButton(true, p);
        ui.t.Frames(2);
        raw.InjectMouseButton(false, p);
        ui.t.Frames(2);
    };
    // Before the spawn nothing starts.
    press({540, 500});
    // The harness logs events as "channel.event", so the full text with its channel has to be
    // given.
    EXPECT_EQ(ui.Count("GameEventType.LevelStart"), 0u);
    InGameEvents::Trigger(GameEventType::PlayerSpawned);
    // A press on the settings button (top right; lower-left origin) opens the settings only.
    press({940, 1760});
    // The pressed point is the centre of the button: it sits at (400, 800) from the middle of the
    // screen, so 540 + 400 = 940 and 960 + 800 = 1760. The fader becomes interactive as soon as
    // the show is requested, whatever the fade has reached.
    EXPECT_EQ(ui.Fader("Setting").Interactable(), true);
    EXPECT_EQ(ui.Count("GameEventType.LevelStart"), 0u);
    // A press on the course starts the run once.
    press({540, 500});
    // A second press in the same place; the count must stay at one.
    press({540, 500});
    EXPECT_EQ(ui.Count("GameEventType.LevelStart"), 1u);
    ui.t.Frames(1);
    EXPECT_TRUE(ui.Visible("Playing"));
}

TEST(StoredCoinArea, ParsesOnlyWholeThirtyTwoBitNumbersAndIncrementLeavesOtherTextAlone) {
    struct Case {
        const char* text;
        int increment;
        const char* shown;
    };
    // Blanks around a number are accepted and vanish when it is written back (" 7 " plus 3 gives
    // "10"), but a blank inside it is not. 99999999999 does not fit 32 bits, and 2147483647 + 1
    // would overflow, so both texts stay as they are.
    const Case cases[] = {
        {"41", 1, "42"}, {" 7 ", 3, "10"}, {"-5", 2, "-3"}, {"+8", 1, "9"},
        {"abc", 1, "abc"}, {"", 1, ""}, {"12x", 1, "12x"}, {"1 000", 1, "1 000"},
        {"99999999999", 1, "99999999999"}, {"2147483647", 1, "2147483647"},
    };
    Ui ui;
    StoredCoinArea& coins = *ui.W("Playing").Find("Coins")->GetComponent<StoredCoinArea>();
    TextLabel& label = *ui.W("Playing").Find("Coins/Text")->GetComponent<TextLabel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text);
        coins.Increment(c.increment);
        EXPECT_EQ(label.Text(), c.shown);
    }
}

TEST(PlayingWindow, PickedCoinsGrowTheShownCountWhileTheSavedBalanceWaits) {
    Ui ui;
    // The counter starts from 20 after Refresh(), and each of the three picks adds one to the
    // shown text. The record keeps 20, because the run's coins are paid in only when the result
    // window settles them.
    ui.Record().StoredCoin = 20;
    ui.Record().ClearCount = 0;
    InGameEvents::Trigger(GameEventType::StageLoaded);
    StoredCoinArea& coins = *ui.W("Playing").Find("Coins")->GetComponent<StoredCoinArea>();
    coins.Refresh();
    for (int i = 0; i < 3; ++i) InGameEvents::Trigger(GameEventType::CoinPicked);
    EXPECT_EQ(ui.W("Playing").Find("Coins/Text")->GetComponent<TextLabel>()->Text(), "23");
    EXPECT_EQ(ui.Record().StoredCoin, 20);
}

// Pop-ups while others of their kind still fly: a drain's repeated loss counts up in one pop-up
// ("-1", "-2", "-3"), other amounts start a step further out so none covers another, and once
// the earlier ones fade a new pop-up starts at the character again.
TEST(PlayingWindow, PopupsStackAndARepeatedLossCountsUpInOne) {
    Ui ui;
    PlayingWindowHandler& playing = *ui.W("Playing").GetComponent<PlayingWindowHandler>();
    // Collects the pop-ups of one template that are on screen at this moment. IsShowing() leaves
    // out the instances that wait unused. The list is built anew on each call, so a kept copy does
    // not follow later changes.
    const auto shown = [&](const char* kind) {
        std::vector<const StackPointText*> texts;
        for (const StackPointText* text : ui.t.runtime.FindComponents<StackPointText>()) {
            if (text->GetNode().Name() == kind && text->IsShowing()) texts.push_back(text);
        }
        return texts;
    };
    // Reads the position as it is now, which is the start position only if no frame has run since
    // the pop-up was shown.
    const auto startY = [](const StackPointText* text) { return text->GetNode().GetComponent<RectTransform>()->AnchoredPosition().y; };

    // The losses are 0.33 s apart, close enough that the pop-up is still showing when the next one
    // comes. It takes them in turn and reads 1, 2 and 3.
    for (int tick = 0; tick < 3; ++tick) {
        playing.ShowStackPointUI(1, false);
        ui.t.Seconds(0.33);
    }
    ASSERT_EQ(shown("LosePointText").size(), 1u) << "the drain's losses share one pop-up";
    EXPECT_EQ(shown("LosePointText")[0]->Point(), 3);
    EXPECT_EQ(shown("LosePointText")[0]->GetNode().GetComponent<TextLabel>()->Text(), "-3");
    // The amount differs from the repeated loss of 1, so it is not added to that pop-up.
    playing.ShowStackPointUI(10, false); // a rival: its own pop-up, below the drain's
    ASSERT_EQ(shown("LosePointText").size(), 2u);

    playing.ShowStackPointUI(5, true);
    // Taken before the second gain and with no frame in between, so the difference below is
    // exactly one stacking step.
    const float firstY = startY(shown("GainPointText")[0]);
    playing.ShowStackPointUI(5, true);
    const auto gains = shown("GainPointText");
    ASSERT_EQ(gains.size(), 2u) << "gains stack, they do not add up";
    EXPECT_FLOAT_EQ(startY(gains[1]) - firstY, PlayingWindowHandler::kPopupStackStep);
    ui.t.Seconds(0.2); // the first two are on their way up: the third starts above the second
    // Read again because the pop-up has moved since it was shown; the third gain must clear where
    // the second is now, not where it started. The comparison allows 0.01 for rounding.
    const float secondNow = startY(gains[1]);
    playing.ShowStackPointUI(2, true);
    ASSERT_EQ(shown("GainPointText").size(), 3u);
    EXPECT_GE(startY(shown("GainPointText")[2]) - secondNow, PlayingWindowHandler::kPopupStackStep - 0.01f);

    ui.t.Seconds(1.2); // every pop-up has faded
    EXPECT_TRUE(shown("GainPointText").empty());
    // The same amount as the earlier drain, so a pop-up that kept its old total would show 4 here
    // instead of 1.
    playing.ShowStackPointUI(1, false);
    ASSERT_EQ(shown("LosePointText").size(), 1u);
    EXPECT_EQ(shown("LosePointText")[0]->Point(), 1) << "a loss after the fade starts afresh";
}

TEST(PlayingWindow, CoinArrivalImagesAreBuiltWithTheWindowAndGoBackToThePool) {
    Ui ui;
    auto& playing = *ui.W("Playing").GetComponent<PlayingWindowHandler>();
    TemplatePool& pool = ui.t.runtime.GetService<TemplatePool>();
    // The instances are already made before any coin arrives, so showing the first ones does not
    // have to build a node during play.
    EXPECT_EQ(pool.FreeCount("CoinImage"), PlayingWindowHandler::kReadyPopups);
    playing.ShowCoinCorrectUI(Vec3{0.0f});
    Node* image = ui.W("Playing").Find("Coins/CoinImage"); // under the window's first child
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->ActiveInHierarchy());
    // The image starts its flight enlarged. The check is repeated for the second use below,
    // because a reused image must be set back to this scale.
    EXPECT_EQ(image->LocalScale(), Vec3{1.4f});
    EXPECT_EQ(pool.FreeCount("CoinImage"), PlayingWindowHandler::kReadyPopups - 1);
    ui.t.Seconds(1.0); // arrived after 0.8 s
    // Arrival switches the image off and returns it without destroying it, so the pointer stays
    // valid and the free count is full again.
    EXPECT_FALSE(image->ActiveSelf());
    EXPECT_FALSE(image->IsDestroyed());
    EXPECT_EQ(pool.FreeCount("CoinImage"), PlayingWindowHandler::kReadyPopups);

    playing.ShowCoinCorrectUI(Vec3{0.0f});
    EXPECT_TRUE(image->ActiveInHierarchy()); // the same one again
    EXPECT_EQ(image->LocalScale(), Vec3{1.4f});
    // The number of instances ever made has not grown: the second coin was served by an image that
    // already existed.
    EXPECT_EQ(pool.InstanceCount("CoinImage"), PlayingWindowHandler::kReadyPopups);
}

// What a pick-up shows in a running frame (its pop-up, the coin flying to the counter, the counter
// counting up) reaches no heap once each kind has been shown once.
TEST(PlayingWindow, PickUpPopupsAndTheCoinCountAllocateNothingOnceShown) {
    Ui ui;
    PlayingWindowHandler& playing = *ui.W("Playing").GetComponent<PlayingWindowHandler>();
    InGameEvents::Trigger(GameEventType::StageLoaded);
    UiSystem& layout = ui.t.runtime.GetService<UiSystem>();
    // One round is three pick-ups, ten frames apart, so several pop-ups and images are in use
    // together. The closing wait returns them all, and the second round begins from the same state
    // as the first.
    const auto pickUps = [&] {
        for (int i = 0; i < 3; ++i) {
            playing.ShowStackPointUI(5, true);
            playing.ShowStackPointUI(1, false);
            playing.ShowCoinCorrectUI(Vec3{0.0f});
            InGameEvents::Trigger(GameEventType::CoinPicked);
            ui.t.Frames(10);
            layout.Layout(); // as a drawn frame lays the interface out
        }
        ui.t.Seconds(1.5); // every pop-up has faded and every image arrived
    };
    // The unmeasured first round lets pools, texts and buffers grow to the size this load needs.
    // The second round repeats the same load and must fit into them.
    pickUps();
    // The harness records every event as text; the measured round's are counted instead.
    int events = 0;
    // Keeps the harness observer, which would allocate for its strings and its list, and puts in
    // one that only counts. It refers to the local `events`, so it must be taken out again before
    // the test ends.
    InGameEvents::Observer recording = InGameEvents::SetObserver([&events](std::string_view, std::string_view, std::int32_t) { ++events; });
    // Read directly before and after the round, so that neither swapping the observer nor the
    // checks are counted.
    const std::uint64_t before = test::AllocationCount();
    pickUps();
    const std::uint64_t allocations = test::AllocationCount() - before;
    InGameEvents::SetObserver(std::move(recording));
    EXPECT_EQ(allocations, 0u);
    EXPECT_GE(events, 3) << "the coins picked in the measured round";
    // Two rounds of three picks make 6 on top of the saved balance, which the picks themselves
    // leave alone.
    EXPECT_EQ(ui.W("Playing").Find("Coins/Text")->GetComponent<TextLabel>()->Text(), std::to_string(ui.Record().StoredCoin + 6));
}

TEST(ResultWindow, PaysCoinsTimesTheMultiplierAtLeastOneCoinSaturatingSavesAtOnceAndCountsUp) {
    struct Case {
        int balance, picked, multiplier, expected;
    };
    const int max = std::numeric_limits<int>::max();
    // 100 + 12 x 3 = 136. No coins picked counts as one: 100 + 1 x 5 = 105. The third case would
    // pass the largest int by 26 and stops there. A negative multiplier takes coins away: 5 + 1 x
    // -2 = 3.
    const Case cases[] = {
        {100, 12, 3, 136},
        {100, 0, 5, 105},
        {max - 10, 12, 3, max},
        {5, 1, -2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Ui ui;
        ui.Record().StoredCoin = c.balance;
        for (int i = 0; i < c.picked; ++i) InGameEvents::Trigger(GameEventType::CoinPicked);
        // The writes made so far are the baseline; the payout must add exactly one, inside the
        // call and without waiting for a frame.
        const int writes = ui.store->Count(KeyValueStoreRecording::Operation::Write, "SaveData");
        ResultWindowHandler& result = *ui.W("Result").GetComponent<ResultWindowHandler>();
        result.OnFinishedEndGame(c.multiplier);
        EXPECT_EQ(ui.Record().StoredCoin, c.expected);
        EXPECT_EQ(result.CoinMultiplierInEndGame(), c.multiplier);
        EXPECT_EQ(ui.store->Count(KeyValueStoreRecording::Operation::Write, "SaveData"), writes + 1);
        // The window says what the run earned; its counter climbs from the old balance to the
        // saved one once the window comes in (the record is saved already).
        const int coins = std::max(c.picked, 1);
        // The total is what was really credited, not always the product. In the saturating case
        // the text is "12 × 3 = 10", because only 10 coins still fitted.
        EXPECT_EQ(ui.W("Result").Find("Earned")->GetComponent<TextLabel>()->Text(),
                  std::to_string(coins) + " \u00d7 " + std::to_string(c.multiplier) + " = " + std::to_string(c.expected - c.balance));
        const TextLabel& counter = *ui.W("Result").Find("Coins/Text")->GetComponent<TextLabel>();
        EXPECT_EQ(counter.Text(), std::to_string(c.balance));
        // Called directly, without the manager, to start the count-up. At 0.2 s the counter must
        // still show the old balance and at 1.5 s the final one.
        result.WindowWillAppear();
        ui.t.Seconds(0.2);
        EXPECT_EQ(counter.Text(), std::to_string(c.balance)) << "the count-up waits for the window";
        ui.t.Seconds(1.3);
        EXPECT_EQ(counter.Text(), std::to_string(c.expected));
        // The count-up changes only the text; the record still holds what the payout stored and is
        // not paid a second time.
        EXPECT_EQ(ui.Record().StoredCoin, c.expected);
    }
}

TEST(SettingWindow, HoldingTheVersionTextUnlocksOnlyAfterTheWholeHoldTime) {
    // Frames of 1/60 s: 174 frames = 2.9 s, 186 frames = 3.1 s, 120 frames = 2 s.
    struct Case {
        const char* name;
        std::vector<int> holds; ///< frames of each hold, released in between
        std::size_t unlocks;
    };
    // The holds lie on both sides of three seconds. 400 frames are about 6.7 s and must still
    // unlock only once. Two holds of 2 s add up to 4 s but do not unlock, since a release starts
    // the count again.
    const Case cases[] = {
        {"a little less", {174}, 0},
        {"a little more", {186}, 1},
        {"held on well past", {400}, 1},
        {"two holds over half", {120, 120}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        // No fade, so one frame is enough to have the window fully open before the first hold.
        ui.Manager().SetWindowVisible(WindowType::Setting, true, 0.0f, 0.0f);
        ui.t.Frames(1);
        SettingWindowHandler& setting = *ui.W("Setting").GetComponent<SettingWindowHandler>();
        for (int frames : c.holds) {
            setting.OnPressedVersionText();
            ui.t.Frames(frames);
            setting.OnReleaseVersionText();
            ui.t.Frames(2);
        }
        EXPECT_EQ(ui.Count("SystemEventType.RuntimeDebugEnabled"), c.unlocks);
        // The success vibration must match the number of unlocks, so a hold that is too short
        // gives no feedback either.
        EXPECT_EQ(static_cast<std::size_t>(std::count(ui.haptics->played.begin(), ui.haptics->played.end(), HapticFeedback::Success)), c.unlocks);
        if (c.unlocks == 1) {
            // The window closes with a 0.3 s fade and the developer button shows.
            ui.t.Seconds(0.4);
            EXPECT_FALSE(ui.CanvasOn("Setting"));
            EXPECT_TRUE(ui.Visible("DebugButton"));
        } else {
            EXPECT_TRUE(ui.Visible("Setting"));
        }
    }
}

TEST(SettingWindow, TogglingVibrationTwiceLeavesItOnWithTheOnPicture) {
    Ui ui;
    // The handler is called as the button would call it, and no frame is run: the record and the
    // service must have changed when the call returns.
    SettingWindowHandler& setting = *ui.W("Setting").GetComponent<SettingWindowHandler>();
    setting.OnClickVibrationButton();
    EXPECT_FALSE(ui.Record().HapticEnabled);
    setting.OnClickVibrationButton();
    EXPECT_TRUE(ui.Record().HapticEnabled);
    EXPECT_TRUE(ui.t.runtime.GetService<Haptics>().Enabled());
}

TEST(SettingWindow, TheSoundSwitchStoresItsValueAndSwitchesTheMix) {
    Ui ui;
    AudioSystem& audio = ui.t.runtime.GetService<AudioSystem>();
    SettingWindowHandler& setting = *ui.W("Setting").GetComponent<SettingWindowHandler>();
    setting.OnClickSoundButton();
    EXPECT_FALSE(ui.Record().SoundsEnabled);
    // One click has to reach three places: the saved record, the audio system and its mixer.
    EXPECT_FALSE(audio.Enabled());
    EXPECT_FALSE(audio.GetMixer().Enabled());
    setting.OnClickSoundButton();
    EXPECT_TRUE(ui.Record().SoundsEnabled);
    EXPECT_TRUE(audio.Enabled());
}

TEST(SettingWindow, TheLanguageButtonGoesThroughTheLanguagesKeepsTheChoiceAndReloads) {
    Ui ui;
    Localization& localization = ui.t.runtime.GetService<Localization>();
    SettingWindowHandler& setting = *ui.W("Setting").GetComponent<SettingWindowHandler>();
    EXPECT_EQ(ui.W("Setting").Find("Popup/Language")->GetComponent<TextLabel>()->Text(), "English");
    // The first name is the language's key in the localization and the record, the second what the
    // button shows. Three clicks go once round the list and end at English again.
    const std::pair<const char*, const char*> steps[] = {{"German", "Deutsch"}, {"Spanish", "Español"}, {"English", "English"}};
    std::size_t reloads = 0;
    for (const auto& [language, ownName] : steps) {
        setting.OnClickLanguageButton();
        EXPECT_EQ(localization.CurrentLanguage(), language);
        EXPECT_EQ(ui.Record().Language, language);
        EXPECT_EQ(ui.W("Setting").Find("Popup/Language")->GetComponent<TextLabel>()->Text(), ownName);
        // Counts the restarts since the start, so it must be 1, 2 and 3: exactly one per click.
        EXPECT_EQ(ui.Count("GameEventType.RestartMainScene"), ++reloads) << "every text reads the new language";
    }
}

TEST(SafeAreaPadding, AnchorsFollowTheSafeAreaAsFractionsOfTheDisplay) {
    Vec2 lo, hi;
    // The rectangle is x, y, width, height. The lower anchor is 100 / 2400 = 0.0416667 and the
    // upper one (100 + 2200) / 2400 = 0.9583333. Across, the area fills the display, which gives 0
    // and 1.
    SafeAreaPadding::AnchorsFor(Rect{0.0f, 100.0f, 1080.0f, 2200.0f}, {1080.0f, 2400.0f}, lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 0.0f);
    EXPECT_NEAR(lo.y, 0.0416667f, 1e-6);
    EXPECT_FLOAT_EQ(hi.x, 1.0f);
    EXPECT_NEAR(hi.y, 0.9583333f, 1e-6);
}

TEST(FunctionalButton, LoadingStateWithoutAnIconShowsTheSpinnerAndStopsTheIdleMotion) {
    Ui ui;
    Node& button = *ui.root->Find("Buttons/Functional");
    FunctionalButton& anim = *button.GetComponent<FunctionalButton>();
    Node& left = *button.Find("Left");
    ASSERT_FALSE(left.ActiveSelf()) << "the template hides the empty left icon";
    anim.StartAnimation();
    ui.t.Seconds(0.2);
    EXPECT_TRUE(anim.ScaleAnimSeq().IsPlaying());

    // The left image is borrowed for the spinner: it is switched on with the loading sprite, while
    // the button dims and stops taking touches. Ending the loading state has to undo all of this,
    // including hiding the image again.
    anim.SetLoadingState(true);
    EXPECT_TRUE(left.ActiveSelf());
    EXPECT_EQ(left.GetComponent<Image>()->SpriteName(), "Gear");
    EXPECT_FLOAT_EQ(button.GetComponent<GroupFader>()->Alpha(), FunctionalButton::kDisabledAlpha);
    EXPECT_FALSE(button.GetComponent<GroupFader>()->Interactable());
    EXPECT_FALSE(anim.ScaleAnimSeq().IsPlaying());
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f) << "rewound to the start of the pulse";
    ui.t.Seconds(1.5);
    // The spinner turns 120 degrees per second. Clockwise is a negative angle, and the Euler angle
    // is read back in the range from 0 to 360, hence the subtraction.
    EXPECT_NEAR(left.LocalEulerAngles().z, 360.0f - 180.0f, 1.0f) << "half a turn clockwise after 1.5 s";

    anim.SetLoadingState(false);
    EXPECT_FALSE(left.ActiveSelf());
    EXPECT_TRUE(button.GetComponent<GroupFader>()->Interactable());
    EXPECT_FALSE(anim.LoadingImageRotTween().IsPlaying());
    // The pulse comes back by itself within two frames, without another StartAnimation(), unlike
    // after a press.
    ui.t.Frames(2);
    EXPECT_TRUE(anim.ScaleAnimSeq().IsPlaying());
}

TEST(FunctionalButton, PressMidPulseSquashesAndTheReleaseBouncesBackWithoutResumingThePulse) {
    Ui ui;
    Node& button = *ui.root->Find("Buttons/Functional");
    FunctionalButton& anim = *button.GetComponent<FunctionalButton>();
    anim.StartAnimation();
    ui.t.Seconds(0.5);
    anim.OnPointerDown();
    // The press ends the pulse altogether rather than pausing it, so that it cannot write the
    // scale while the squash does.
    EXPECT_FALSE(anim.ScaleAnimSeq().IsActive());
    ui.t.Seconds(0.25);
    EXPECT_NEAR(button.LocalScale().x, FunctionalButton::kPressedScale, 1e-4);
    anim.OnPointerUp();
    ui.t.Seconds(0.45);
    EXPECT_NEAR(button.LocalScale().x, 1.0f, 1e-4);
    // Two seconds cover the tree's 0.5 s pulse interval several times, so a pulse that was still
    // scheduled would have had time to begin.
    ui.t.Seconds(2.0);
    EXPECT_NEAR(button.LocalScale().x, 1.0f, 1e-4) << "no pulse until StartAnimation";
}

TEST(FunctionalButton, ShineSweepsToTheMirrorPositionThenJumpsBackAndWaits) {
    Ui ui;
    Node& button = *ui.root->Find("Buttons/Functional");
    RectTransform& stripe = *button.Find("Shine")->GetComponent<RectTransform>();
    button.GetComponent<FunctionalButton>()->StartAnimation();
    // Duration 0.5 s, interval 1 s in the test tree.
    ui.t.Seconds(0.25);
    // Half of the 0.5 s sweep from -120 to +120, so the stripe is near 0. The tolerance allows for
    // the frame at which it is sampled.
    EXPECT_NEAR(stripe.AnchoredPosition().x, 0.0f, 3.0f);
    ui.t.Seconds(0.35);
    EXPECT_FLOAT_EQ(stripe.AnchoredPosition().x, -120.0f);
    // 1.4 s in all, still before the 0.5 + 1.0 = 1.5 s at which the next sweep begins; the last
    // wait reaches 1.75 s, in the middle of it.
    ui.t.Seconds(0.8);
    EXPECT_FLOAT_EQ(stripe.AnchoredPosition().x, -120.0f) << "still waiting out the interval";
    ui.t.Seconds(0.35);
    EXPECT_GT(stripe.AnchoredPosition().x, -120.0f);
}

TEST(ZimRoundedButton, TwinklesOncePerPulseCycleStartingAtOnePointNineSeconds) {
    Ui ui;
    Node& button = *ui.root->Find("Buttons/Rounded");
    RectTransform& twinkle = *button.Find("Twinkle")->GetComponent<RectTransform>();
    button.GetComponent<ZimRoundedButton>()->StartAnimation();
    // Just before the 1.9 s start. The next wait reaches 2.25 s, halfway through the 0.7 s pass,
    // and the one after it 2.75 s, past its end at 2.6 s.
    ui.t.Seconds(1.85);
    EXPECT_FLOAT_EQ(twinkle.AnchoredPosition().x, -200.0f);
    ui.t.Seconds(0.4);
    EXPECT_GT(twinkle.AnchoredPosition().x, -200.0f);
    ui.t.Seconds(0.5);
    EXPECT_FLOAT_EQ(twinkle.AnchoredPosition().x, -200.0f) << "back home after the 0.7 s pass";
    // Next cycle: 3.2 s later.
    ui.t.Seconds(3.2 - 0.9 - 0.05);
    // The clock stands at 5.0 s and the second pass is due at 1.9 + 3.2 = 5.1 s. The wait that
    // follows ends at 5.4 s, inside that pass.
    EXPECT_FLOAT_EQ(twinkle.AnchoredPosition().x, -200.0f);
    ui.t.Seconds(0.4);
    EXPECT_GT(twinkle.AnchoredPosition().x, -200.0f);
    button.GetComponent<ZimRoundedButton>()->StopAnimation();
    EXPECT_FALSE(button.GetComponent<ZimRoundedButton>()->ScaleSeq().IsPlaying());
}

TEST(PopupTexts, EachSwitchesItselfOffWhenItsSequenceEnds) {
    struct Case {
        const char* node;
        double inactiveAfter;
    };
    // The texts play from creation, so the test starts nothing itself. Each case has its own
    // fixture, so that its time counts from zero.
    for (const Case& c : {Case{"Popups/Praise", 1.4}, Case{"Popups/System", 2.6}, Case{"Popups/Door", 2.0}}) {
        SCOPED_TRACE(c.node);
        Ui ui;
        Node& popup = *ui.root->Find(c.node);
        EXPECT_FLOAT_EQ(popup.LocalScale().x, 0.0f);
        ui.t.Frames(1);
        // Checks 0.1 s before the listed time and 0.05 s after it. For the praise text, that is
        // active at 1.3 s and off at 1.45 s, each with the one starting frame added.
        ui.t.Seconds(c.inactiveAfter - 0.1);
        EXPECT_TRUE(popup.ActiveSelf());
        ui.t.Seconds(0.15);
        EXPECT_FALSE(popup.ActiveSelf());
    }
}

}  // namespace
}  // namespace encore
