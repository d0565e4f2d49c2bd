// Every caption of every window fits its place in every shipped language, on a tall phone
// (1080 x 2400, 20:9), the reference screen (1080 x 1920) and a tablet (1080 x 1440, 4:3). The
// captions are laid out with the game's font exactly as a draw lays them out, without drawing.
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InGameEvents.h"
#include "tests/game/ui/ShippedWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace encore {
namespace {

TEST(WindowCaptions, EveryCaptionFitsInEveryLanguageAtEveryAspect) {
    test::ShippedWindows s;
    ASSERT_TRUE(s.settingsFaults.empty()) << s.settingsFaults.front();
    test::TestRuntime& t = s.t;
    Localization& localization = s.localization;
    UiSystem& ui = s.ui;
    ASSERT_TRUE(ui.LoadFont());
    s.record->StoredCoin = 123456;

    const Vec2 screens[] = {{1080.0f, 2400.0f}, {1080.0f, 1920.0f}, {1080.0f, 1440.0f}};
    const char* windows[] = {"HomeWindow", "PlayingWindow", "ResultWindow", "FailedWindow", "SettingWindow",
                             "SkinShopWindow", "SkinRewardWindow"};
    for (const std::string& language : localization.Languages()) {
        ASSERT_TRUE(localization.SetCurrentLanguage(language));
        for (const Vec2& screen : screens) {
            ui.Screen().SetSize(screen);
            for (const char* name : windows) {
                SCOPED_TRACE(::testing::Message() << name << " " << language << " " << screen.x << "x" << screen.y);
                Node* window = s.data.Templates().Instantiate(name, nullptr);
                ASSERT_NE(window, nullptr);
                t.Frames(2);
                InGameEvents::Trigger(GameEventType::StageLoaded);
                if (GroupFader* fader = window->GetComponent<GroupFader>()) fader->SetAlpha(1.0f);
                t.Seconds(0.6);
                ui.Layout();
                std::vector<TextLabel*> labels;
                window->GetComponentsInChildren<TextLabel>(labels);
                for (TextLabel* label : labels) {
                    const RectTransform* rect = label->GetNode().GetComponent<RectTransform>();
                    if (!label->IsActiveAndEnabled() || label->Text().empty() || !rect) continue;
                    const TextLayoutResult& layout = label->Layout(*ui.Font(), rect->LocalRect());
                    EXPECT_TRUE(layout.fits) << label->GetNode().Name() << ": \"" << label->Text() << "\" overflows its place";
                    // And every glyph lies on the screen: a place wider than a narrow canvas
                    // cuts its text at the screen's edge.
                    const Rect local = rect->LocalRect(), root = rect->RootRect();
                    const float scale = local.width > 0.0f ? root.width / local.width : 1.0f;
                    for (const LaidGlyph& g : layout.glyphs) {
                        const float left = root.x + (g.rect.x - local.x) * scale;
                        const float right = root.x + (g.rect.XMax() - local.x) * scale;
                        if (left >= -0.5f && right <= screen.x + 0.5f) continue;
                        ADD_FAILURE() << label->GetNode().Name() << ": \"" << label->Text() << "\" runs off the screen ("
                                      << left << " .. " << right << " of " << screen.x << " pixels)";
                        break;
                    }
                }
                Destroy(window);
                t.Frames(1);
            }
        }
    }
}

} // namespace
} // namespace encore
