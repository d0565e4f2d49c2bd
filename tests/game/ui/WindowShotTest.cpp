// The shipped window templates: every one loads from the real assets, every caption it names is
// a term of all three languages, and each window is drawn offscreen (GL) over a sky colour and
// written to window_<Name>.png beside the test binary, to be looked at. Skips drawing when no GL
// context can be made.
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InGameEvents.h"
#include "game/ui/NoticeWindowHandler.h"
#include "game/ui/PlayingWindowHandler.h"
#include "game/ui/SafeAreaPadding.h"
#include "game/ui/SettingWindowHandler.h"
#include "tests/game/ui/ShippedWindows.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/UiPicture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace encore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
// One size serves the GL window, the UI screen and the written picture, so the layout is computed
// for exactly the pixels that are drawn.
constexpr int kW = 540, kH = 960;

// Walks a parsed template depth first. An object adds its own term and is still searched further,
// so captions nested below another caption are found too; strings, numbers and nulls end the walk.
// The set merges a term used by several windows into one entry.
void CollectTerms(const json& j, std::set<std::string>& terms) {
    if (j.is_object()) {
        // An object without a "type" counts as an empty type and is passed over, but a
        // LocalizedText without "_term" makes at() throw, which fails the test.
        if (j.value("type", "") == "LocalizedText") terms.insert(j.at("_term").get<std::string>());
        for (const auto& [key, value] : j.items()) CollectTerms(value, terms);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectTerms(value, terms);
    }
}

TEST(WindowTemplates, EveryCaptionTermExistsInEveryLanguage) {
    std::set<std::string> terms;
    // Each entry of the folder is parsed as JSON, so a file of another kind put there would make
    // the parse throw.
    for (const auto& entry : fs::directory_iterator(test::ShippedAssets() / "templates" / "ui")) {
        std::ifstream in(entry.path());
        CollectTerms(json::parse(in), terms);
    }
    // With an empty set the loops below would pass without checking anything; this floor catches a
    // changed type name or key in the templates.
    ASSERT_GE(terms.size(), 8u);
    for (const char* language : {"English", "German", "Spanish"}) {
        std::ifstream in(test::ShippedAssets() / "localization" / (std::string(language) + ".json"));
        const json texts = json::parse(in);
        for (const std::string& term : terms) {
            // contains() has to come first: operator[] on a const json object must not be given a
            // missing key.
            EXPECT_TRUE(texts.contains(term) && !texts[term].get<std::string>().empty()) << language << " lacks " << term;
        }
    }
}

// The name is used as template name, trace label and part of the picture's file name.
struct ShotCase {
    const char* name;
    std::function<void(Node&)> pose; ///< brings the window into its on-screen state
};

// Shows a window as the window manager would after its fade-in.
void ShowFully(Node& window) {
    // A window without a fader is left as it is.
    if (GroupFader* fader = window.GetComponent<GroupFader>()) fader->SetAlpha(1.0f);
}

TEST(WindowTemplates, EveryWindowLoadsAndIsDrawnToAPicture) {
    const test::OffscreenWindow glWindow(kW, kH);
    test::ShippedWindows s;
    ASSERT_TRUE(s.settingsFaults.empty()) << s.settingsFaults.front();
    UiSystem& ui = s.ui;
    ui.Screen().SetSize({static_cast<float>(kW), static_cast<float>(kH)});
    if (glWindow) {
        ASSERT_TRUE(ui.LoadFont());
        ui.EnableDrawing();
    }
    const ShotCase cases[] = {
        {"HomeWindow", ShowFully},
        {"PlayingWindow", [](Node& w) {
             ShowFully(w);
             w.GetComponent<PlayingWindowHandler>()->ShowStackPointUI(5, true);
         }},
        {"ResultWindow", ShowFully},
        {"FailedWindow", ShowFully},
        {"SettingWindow", [](Node& w) {
             ShowFully(w);
             w.Find("SafeArea/Popup")->SetLocalScale(Vec3{1.0f});
             // Sound off: both switch pictures are on screen.
             w.GetComponent<SettingWindowHandler>()->OnClickSoundButton();
             EXPECT_EQ(w.Find("SafeArea/Popup/Sound/Switch")->GetComponent<Image>()->SpriteName(), "ui/SwitchOff");
             EXPECT_EQ(w.Find("SafeArea/Popup/Haptics/Switch")->GetComponent<Image>()->SpriteName(), "ui/SwitchOn");
         }},
        {"DebugButtonWindow", ShowFully},
        {"NoticeWindow", [](Node& w) {
             NoticeWindowHandler* notices = w.GetComponent<NoticeWindowHandler>();
             notices->ShowSystemMessage(Runtime::Get().GetService<Localization>().Translate("UI/Loading"));
             notices->ShowPraiseMessage(Runtime::Get().GetService<Localization>().Translate("InGame/Praise/Awesome"));
         }},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* window = s.data.Templates().Instantiate(c.name, nullptr);
        ASSERT_NE(window, nullptr);
        // The safe area is the window's first child: pop-ups and hints live inside it.
        ASSERT_GT(window->ChildCount(), 0u);
        EXPECT_NE(window->Child(0)->GetComponent<SafeAreaPadding>(), nullptr);
        s.t.Frames(2);
        InGameEvents::Trigger(GameEventType::StageLoaded);
        c.pose(*window);
        s.t.Seconds(0.4);
        // No caption shows an untranslated term.
        std::vector<TextLabel*> labels;
        window->GetComponentsInChildren<TextLabel>(labels);
        for (const TextLabel* label : labels) EXPECT_EQ(label->Text().find("UI/"), std::string::npos) << label->Text();
        if (glWindow) {
            EXPECT_TRUE(test::WriteUiPicture(ui, kW, kH, std::string("window_") + c.name + ".png"));
        }
        Destroy(window);
        s.t.Frames(1);
    }
}

} // namespace
} // namespace encore
