// The shipped shop windows: the skin shop (on the guitar skins, Common tab) and the skin reward
// window load from the real assets with the skin preview, and are drawn offscreen (GL) with the
// preview rendered into its texture, to shop_<Name>.png beside the test binary, to be looked at.
// Skips drawing when no GL context can be made.
#include "engine/platform/Localization.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "engine/data/TemplateLibrary.h"
#include "game/config/BiomeSetting.h"
#include "game/config/GameSetting.h"
#include "game/shop/SkinRecord.h"
#include "game/shop/SkinRewardWindowHandler.h"
#include "game/shop/SkinShopWindowHandler.h"
#include "tests/game/ui/ShippedWindows.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/UiPicture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace encore {
namespace {

// Draws the shop and the reward window at width x height in every shipped language to
// shop_<Window>_<W>x<H>_<Language>.png or, when `everySkin`, the shop showing each character and
// guitar skin to skin_<Type>_<Rarity><Index>.png.
void DrawShopPictures(int w, int h, bool everySkin) {
    const test::OffscreenWindow glWindow(w, h);
    test::ShippedWindows s;
    ASSERT_TRUE(s.settingsFaults.empty()) << s.settingsFaults.front();
    test::TestRuntime& t = s.t;
    Localization& localization = s.localization;
    UiSystem& ui = s.ui;
    // The game's materials and its first biome's sky, whose gradient lights the models.
    for (const std::string& line : RenderAssets::LoadMaterials(s.data.Folders()).Lines()) ADD_FAILURE() << line;
    const BiomeInfo& biome = GameSetting::Biome().Biomes().front();
    t.runtime.GetService<RenderSettings>().skybox = RenderAssets::FindMaterial(biome.SkyBoxMat().name);
    ui.Screen().SetSize({static_cast<float>(w), static_cast<float>(h)});
    Renderer* renderer = nullptr;
    if (glWindow) {
        ASSERT_TRUE(ui.LoadFont());
        ui.EnableDrawing();
        renderer = &t.runtime.GetService<Renderer>();
        std::string error;
        ASSERT_TRUE(renderer->Initialize(&error)) << error;
        renderer->SetAutoRender(false);
        renderer->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }
    SaveData& record = *s.record;
    record.StoredCoin = 1234;
    record.UnlockedCommonBarbellSkins = {0, 2};
    record.NextBarbellSkinRarityInGiftProgress = SkinRarity::Rare;
    record.NextBarbellSkinIndexInGiftProgress = 1;

    TemplateLibrary& templates = s.data.Templates();
    ASSERT_NE(templates.Instantiate("SkinDisplay", nullptr), nullptr);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto draw = [&](const std::string& file) {
        if (!glWindow) return;
        renderer->RenderFrame();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_TRUE(test::WriteUiPicture(ui, w, h, file));
    };
    for (const std::string& language : localization.Languages()) {
        if (everySkin) break;
        ASSERT_TRUE(localization.SetCurrentLanguage(language));
        for (const char* name : {"SkinShopWindow", "SkinRewardWindow"}) {
            SCOPED_TRACE(std::string(name) + " " + language);
            Node* window = templates.Instantiate(name, nullptr);
            ASSERT_NE(window, nullptr);
            t.Frames(1);
            window->GetComponent<GroupFader>()->SetAlpha(1.0f);
            if (auto* shop = window->GetComponent<SkinShopWindowHandler>()) {
                shop->WindowWillAppear();
                EXPECT_EQ(shop->SkinCells().size(), GameSetting::Skin().BarbellSkinsCommon().size());
            }
            if (auto* reward = window->GetComponent<SkinRewardWindowHandler>()) {
                reward->WindowWillAppear();
                reward->WindowDidAppear();
            }
            t.Seconds(0.5);
            std::vector<TextLabel*> labels;
            window->GetComponentsInChildren<TextLabel>(labels);
            for (const TextLabel* label : labels) {
                EXPECT_EQ(label->Text().find("UI/"), std::string::npos) << label->Text();
            }
            if (glWindow) {
                std::vector<RawImage*> previews;
                window->GetComponentsInChildren<RawImage>(previews);
                ASSERT_EQ(previews.size(), 1u);
                EXPECT_NE(previews[0]->Texture(), 0u);
            }
            draw(std::string("shop_") + name + "_" + size + "_" + language + ".png");
            // Every caption fits its place in every language at this aspect.
            if (glWindow) {
                for (const TextLabel* label : labels) {
                    if (!label->IsActiveAndEnabled()) continue;
                    EXPECT_TRUE(label->LastLayout().fits) << label->GetNode().Name() << ": " << label->Text();
                }
            }
            Destroy(window);
            t.Frames(1);
        }
    }
    if (!everySkin) return;
    ASSERT_TRUE(localization.SetCurrentLanguage("English"));
    Node* window = templates.Instantiate("SkinShopWindow", nullptr);
    ASSERT_NE(window, nullptr);
    t.Frames(1);
    window->GetComponent<GroupFader>()->SetAlpha(1.0f);
    auto& shop = *window->GetComponent<SkinShopWindowHandler>();
    shop.WindowWillAppear();
    for (SkinType type : {SkinType::Char, SkinType::Barbell}) {
        for (SkinRarity rarity : {SkinRarity::Common, SkinRarity::Rare, SkinRarity::Epic}) {
            const auto count = static_cast<int>(GameSetting::Skin().Skins(type, rarity).size());
            for (int index = 0; index < count; ++index) {
                CurrentSkinRarity(record, type) = rarity;
                CurrentSkinIndex(record, type) = index;
                shop.OnClickSkinTypeButton(static_cast<int>(type));
                t.Seconds(1.0); // a quarter turn: the model seen from its side
                draw("skin_" + std::string(ToString(type)) + "_" + std::string(ToString(rarity)) + std::to_string(index) + ".png");
            }
        }
    }
    Destroy(window);
    t.Frames(1);
}

TEST(ShopWindowTemplates, ShopAndRewardAndEverySkinAreDrawnToPicturesAtBothAspects) {
    DrawShopPictures(1080, 1920, false);
    DrawShopPictures(1080, 2400, false);
    // The skins on a smaller screen: the preview is what these pictures are for.
    DrawShopPictures(540, 960, true);
}

} // namespace
} // namespace encore
