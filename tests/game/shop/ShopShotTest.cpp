// The shipped shop windows: the skin shop (on the guitar skins, Common tab) and the skin reward
// window load from the real assets with the skin preview, and are drawn offscreen (GL) with the
// preview rendered into its texture, to shop_<Name>.png beside the test binary, to be looked at.
// Skips drawing when no GL context can be made.
#include "engine/data/DataService.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderData.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiData.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/InputManager.h"
#include "game/input/RegisterInputComponents.h"
#include "game/shop/RegisterShopComponents.h"
#include "game/shop/SkinRewardWindowHandler.h"
#include "game/shop/SkinShopWindowHandler.h"
#include "game/ui/RegisterUiComponents.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/UiPicture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace encore {
namespace {

namespace fs = std::filesystem;
const fs::path kShipped = fs::path(ENCORE_SOURCE_DIR) / "assets";
constexpr int kW = 540, kH = 960;

// The GL driver keeps a few allocations for the life of the process; not the windows' own.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

TEST(ShopWindowTemplates, ShopAndRewardLoadWithThePreviewAndAreDrawnToPictures) {
    [[maybe_unused]] const DriverAllocations driver;
    WindowOptions options;
    options.width = kW;
    options.height = kH;
    options.offscreen = true;
    options.resizable = false;
    std::string error;
    const auto glWindow = Window::Create(options, &error);

    test::TestRuntime t;
    DataRegistry registry;
    RegisterRenderData(registry);
    RegisterConfigData(registry);
    RegisterUiData(registry);
    RegisterInputComponents(registry);
    RegisterFlowComponents(registry);
    RegisterUiComponents(registry);
    RegisterShopComponents(registry);
    t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
    t.runtime.GetService<Localization>().Load(kShipped / "localization");
    t.runtime.GetService<DataService>().Configure(registry, AssetFolders(kShipped));
    GameSetting::UseStore(&registry, &t.runtime.GetService<DataService>().Settings());
    ASSERT_TRUE(GameSetting::LoadSettings().Empty());
    UiSystem& ui = t.runtime.GetService<UiSystem>();
    ui.LoadSpriteAssets(AssetFolders(kShipped));
    ui.Screen().SetSize({static_cast<float>(kW), static_cast<float>(kH)});
    Renderer* renderer = nullptr;
    if (glWindow) {
        ASSERT_TRUE(ui.LoadFont());
        ui.EnableDrawing();
        renderer = &t.runtime.GetService<Renderer>();
        ASSERT_TRUE(renderer->Initialize(&error)) << error;
        renderer->SetAutoRender(false);
        renderer->SetScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
    }
    Node& singletons = t.scene().CreateNode("Singletons");
    singletons.AddComponent<SaveDataManager>().Data().StoredCoin = 1234;
    singletons.AddComponent<InputManager>();
    SaveDataManager::Instance()->Data().UnlockedCommonBarbellSkins = {0, 2};

    TemplateLibrary& templates = t.runtime.GetService<DataService>().Templates();
    ASSERT_NE(templates.Instantiate("SkinDisplay", nullptr), nullptr);
    for (const char* name : {"SkinShopWindow", "SkinRewardWindow"}) {
        SCOPED_TRACE(name);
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
        for (const TextLabel* label : labels) EXPECT_EQ(label->Text().find("UI/"), std::string::npos) << label->Text();
        if (glWindow) {
            std::vector<RawImage*> previews;
            window->GetComponentsInChildren<RawImage>(previews);
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_NE(previews[0]->Texture(), 0u);
            renderer->RenderFrame();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            EXPECT_TRUE(test::WriteUiPicture(ui, kW, kH, std::string("shop_") + name + ".png"));
        }
        Destroy(window);
        t.Frames(1);
    }
    GameSetting::Unload();
}

} // namespace
} // namespace encore
