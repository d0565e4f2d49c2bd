// The shop folder on a small interface tree read through the data layer, over the shipped
// settings with the prices and skin lists of each case laid over them: the upgrade buttons'
// labels, states, purchases and refusals; the skin reward's use and decline; the skin shop's
// pages, random unlock, selection, type and tab switches and the saved record.
#include "engine/data/DataService.h"
#include "engine/platform/HapticsRecording.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnapList.h"
#include "engine/ui/TextLabel.h"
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
#include "game/shop/RegisterShopComponents.h"
#include "game/shop/SkinCell.h"
#include "game/shop/SkinDisplay.h"
#include "game/shop/SkinGiftRule.h"
#include "game/shop/SkinRewardWindowHandler.h"
#include "game/ui/UIManager.h"
#include "game/shop/SkinShopWindowHandler.h"
#include "game/shop/UpgradeButton.h"
#include "game/ui/RegisterUiComponents.h"
#include "tests/game/ui/UiGameHarness.h"
#include "tests/support/LoadComponent.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace encore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks purchases, gifts and skin selection by pressing buttons and comparing the save record,
// the raised events and what the interface shows. Small functions build JSON trees for the
// windows, the preview and a cell; the Shop fixture writes them with altered settings into an
// overlay folder, registers the components and starts the harness. A test then edits the record,
// calls Build to instantiate the trees, and only after that clicks buttons or calls handlers.
// Fields find their nodes by path, so renaming a node means changing the paths that lead to it.
json RectOf(json anchoredPosition = {0, 0}, json size = {1080, 1920}) {
    return {{"type", "RectTransform"}, {"_anchoredPosition", anchoredPosition}, {"_sizeDelta", size}};
}
json Leaf(const std::string& name, json components) { return {{"name", name}, {"components", components}}; }
// Puts a GroupFader on the window ahead of its handler, because windows are shown, hidden and made
// pressable through their fader, both by the window manager and by the tests.
json Window(const std::string& name, json components, json children = json::array()) {
    // json::array fixes the kind outright: nlohmann reads a plain brace list as an object when all
    // its elements are pairs led by a string.
    json list = json::array({RectOf(), {{"type", "Canvas"}}, {{"type", "GroupFader"}}});
    for (auto& c : components) list.push_back(c);
    return {{"name", name}, {"components", list}, {"children", children}};
}

// The paths start at the tree's root, so the card has to be a child of "Upgrades". A part after
// the colon picks a component on the node, as in Upgrades/Weight/Level:TextLabel. Face and Icon
// lie over the button and have pointer hits turned off so that they don't take its presses.
json UpgradeCard(const std::string& name, const std::string& type, int x) {
    const std::string base = "Upgrades/" + name;
    return {{"name", name},
            {"components", {RectOf({x, -800}, {300, 220}), {{"type", "Image"}}, {{"type", "Button"}},
                            {{"type", "UpgradeButton"}, {"_upgradeType", type}, {"_currentLevelText", base + "/Level:TextLabel"},
                             {"_costText", base + "/Cost:TextLabel"}, {"_typeImage", base + "/Icon:Image"}, {"_button", base + ":Button"},
                             {"_buttonImage", base + "/Face:Image"}, {"_enableSprite", "ui/UpgradeButtonOn"}, {"_disableSprite", "ui/UpgradeButtonOff"}}}},
            {"children", {Leaf("Face", {RectOf({0, 0}, {300, 220}), {{"type", "Image"}, {"_blocksPointerHits", false}}}),
                          Leaf("Icon", {RectOf({0, 40}, {80, 80}), {{"type", "Image"}, {"_blocksPointerHits", false}}}),
                          Leaf("Level", {RectOf({0, -20}, {280, 40}), {{"type", "TextLabel"}}}),
                          Leaf("Cost", {RectOf({0, -80}, {280, 40}), {{"type", "TextLabel"}}})}}};
}

json ButtonNode(const std::string& name, json position, json extra = json::array()) {
    json list = json::array({RectOf(position, {200, 80}), {{"type", "Image"}}, {{"type", "Button"}}});
    for (auto& c : extra) list.push_back(c);
    return Leaf(name, list);
}

// Three cells a page is few enough that the fixture's 7 common guitars need several pages. A value
// with "@" names a template, here the files TestCellGrid and TestCell the fixture writes, while
// the others are paths in this tree. The tab and background fields name whole nodes, without a
// component. Unlock carries a GroupFader of its own, which is what UnlockAlpha reads.
json ShopWindow() {
    json shop = Window(
        "Shop",
        {{{"type", "SkinShopWindowHandler"}, {"_cellCountPerPage", 3}, {"_storedCoinArea", "Shop/Coins:StoredCoinArea"},
          {"_skinDisplayRawImage", "Shop/Preview:RawImage"}, {"_charSkinButtonImage", "Shop/CharType:Image"},
          {"_barbellSkinButtonImage", "Shop/BarbellType:Image"}, {"_commonTabButton", "Shop/TabCommon"},
          {"_rareTabButton", "Shop/TabRare"}, {"_epicTabButton", "Shop/TabEpic"}, {"_commonBackground", "Shop/BgCommon"},
          {"_rareBackground", "Shop/BgRare"}, {"_epicBackground", "Shop/BgEpic"}, {"_scrollSnap", "Shop/Pages:ScrollSnapList"},
          {"_unlockButton", "Shop/Unlock:Button"}, {"_unlockCostText", "Shop/Unlock/Text:TextLabel"},
          {"_closeButton", "Shop/Close:Button"}, {"_cellGridTemplate", "@TestCellGrid"}, {"_cellTemplate", "@TestCell"}}},
        {{{"name", "Coins"},
          {"components", {RectOf({0, 800}, {300, 100}), {{"type", "StoredCoinArea"}, {"_coinImageRect", "Shop/Coins/Icon"}, {"_coinText", "Shop/Coins/Text:TextLabel"}}}},
          {"children", {Leaf("Icon", {RectOf({-100, 0}, {80, 80}), {{"type", "Image"}}}), Leaf("Text", {RectOf({50, 0}, {200, 80}), {{"type", "TextLabel"}}})}}},
         Leaf("Preview", {RectOf({0, 400}, {600, 600}), {{"type", "RawImage"}}}),
         ButtonNode("CharType", {-200, 0}), ButtonNode("BarbellType", {200, 0}),
         ButtonNode("TabCommon", {-300, -100}), ButtonNode("TabRare", {0, -100}), ButtonNode("TabEpic", {300, -100}),
         Leaf("BgCommon", {RectOf()}), Leaf("BgRare", {RectOf()}), Leaf("BgEpic", {RectOf()}),
         Leaf("Pages", {RectOf({0, -400}, {900, 500}), {{"type", "ScrollSnapList"}}}),
         {{"name", "Unlock"},
          {"components", {RectOf({0, -750}, {300, 100}), {{"type", "Image"}}, {{"type", "Button"}}, {{"type", "GroupFader"}}}},
          {"children", {Leaf("Text", {RectOf({0, 0}, {300, 100}), {{"type", "TextLabel"}}})}}},
         ButtonNode("Close", {400, 850})});
    return shop;
}

// The confetti has _playOnAwake off, so when a test finds it playing, it was the window's
// WindowDidAppear that started it.
json RewardWindow() {
    return Window("Reward",
                  {{{"type", "SkinRewardWindowHandler"}, {"_skinDisplayRawImage", "Reward/Preview:RawImage"},
                    {"_confettiEffects", {"Reward/Confetti:ParticleSystem"}}, {"_useButton", "Reward/Use:Button"},
                    {"_notUseButton", "Reward/NotUse:Button"}}},
                  {Leaf("Preview", {RectOf({0, 300}, {600, 600}), {{"type", "RawImage"}}}),
                   Leaf("Confetti", {{{"type", "ParticleSystem"}, {"_playOnAwake", false}}}),
                   ButtonNode("Use", {0, -300}), ButtonNode("NotUse", {0, -500})});
}

// Joins the windows, the upgrade cards and the gift rule under one root with the UIManager, which
// gets the three window handlers by path. The cards sit directly under the root and not in the
// home window, so they work whichever window is open. The gift rule waits 1.5 seconds before its
// offer; a test that expects the reward window has to step time past that.
json TestTree() {
    json homeCoins = {{"name", "Coins"},
                      {"components", {RectOf({0, 800}, {300, 100}), {{"type", "StoredCoinArea"}, {"_coinImageRect", "Home/Coins/Icon"}, {"_coinText", "Home/Coins/Text:TextLabel"}}}},
                      {"children", {Leaf("Icon", {RectOf({-100, 0}, {80, 80}), {{"type", "Image"}}}), Leaf("Text", {RectOf({50, 0}, {200, 80}), {{"type", "TextLabel"}}})}}};
    json upgrades = {{"name", "Upgrades"},
                     {"components", {RectOf()}},
                     {"children", {UpgradeCard("Weight", "DefaultWeight", -200), UpgradeCard("Speed", "HorizontalMoveSpeed", 200)}}};
    return {{"name", "UIRoot"},
            {"components", {RectOf(), {{"type", "Canvas"}}, {{"type", "UIManager"}, {"_homeWindow", "Home:HomeWindowHandler"},
                                                          {"_skinShopWindow", "Shop:SkinShopWindowHandler"},
                                                          {"_skinRewardWindow", "Reward:SkinRewardWindowHandler"}}}},
            {"children", {Window("Home", {{{"type", "HomeWindowHandler"}, {"_storedCoinArea", "Home/Coins:StoredCoinArea"},
                                           {"_skinShopButton", "Home/ShopButton:Button"}}},
                                 {homeCoins, ButtonNode("ShopButton", {-400, 850})}),
                          upgrades, ShopWindow(), RewardWindow(),
                          {{"name", "Gift"}, {"components", {{{"type", "SkinGiftRule"}, {"_offerDelay", 1.5}}}}}}}};
}

// Holds three character models and two guitars, fewer than the skins the settings list, so some
// skins have no model of their own and the display has to fall back. The characters start hidden
// and the guitars visible, so showing a skin has to turn models off as well as on.
json DisplayTree() {
    json chars = json::array(), guitars = json::array();
    for (int i = 0; i < 3; ++i) chars.push_back({{"name", "Char" + std::to_string(i)}, {"active", false}});
    for (int i = 0; i < 2; ++i) guitars.push_back({{"name", "Guitar" + std::to_string(i)}});
    return {{"name", "Display"},
            {"tag", "SkinDisplay"},
            {"components", {{{"type", "SkinDisplay"}, {"_charModels", "Chars"}, {"_barbellRoot", "Guitars"}}}},
            {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}},
                          {{"name", "Chars"}, {"children", chars}},
                          {{"name", "Guitars"}, {"children", guitars}}}}};
}

// These paths start at the cell itself and not at the window, since the shop makes one copy of
// this tree for each skin. "Lock" is no node: it is the sprite the Detail image shows while the
// skin is locked.
json CellTree() {
    return {{"name", "Cell"},
            {"components", {RectOf({0, 0}, {200, 200}), {{"type", "Image"}}, {{"type", "Button"}},
                            {{"type", "SkinCell"}, {"_cellDetailImage", "Detail:Image"}, {"_selectedBorder", "Border:Image"}, {"_lockedImage", "Lock"}}}},
            {"children", {Leaf("Detail", {RectOf({0, 0}, {180, 180}), {{"type", "Image"}, {"_blocksPointerHits", false}}}),
                          Leaf("Border", {RectOf({0, 0}, {200, 200}), {{"type", "Image"}, {"_blocksPointerHits", false}}})}}};
}

// `count` skins whose pictures cycle through the shipped ones named prefix0 .. prefix(shipped - 1).
std::string Picture(const std::string& prefix, int i, int shipped) { return prefix + std::to_string(i % shipped); }
// With 7 skins and 4 shipped pictures the numbers run 0, 1, 2, 3, 0, 1, 2, so the fifth skin
// shares picture 0 with the first. `shipped` has to be above zero, as it is the divisor.
json Skins(const std::string& prefix, int count, int shipped) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"_squareImage", Picture(prefix, i, shipped)}, {"_look", json::array()}});
    return list;
}

// Prices [100, 250] for the starting-popularity upgrade and [250] for the steering one; 7 common,
// 3 rare and no epic guitar skins, common unlocks at 500.
struct Settings {
    // Levels start at 1, so two prices make three levels: level 1 pays 100, level 2 pays 250 and
    // level 3 is the top.
    json weightCosts = {100, 250};
    // With a single price, one purchase takes this upgrade to the top.
    json speedCosts = {250};
    json weightEffects = json::array();
    json speedEffects = json::array();
};

// display and root are plain pointers to nodes in the runtime's scene. They are null until Build
// has run, and the helpers that go through root need it first.
struct Shop : test::UiGameHarness {
    explicit Shop(const Settings& settings = {}) : UiGameHarness("encore-shop-") {
        // Each stream is a temporary, so its file is flushed and closed at the end of the
        // statement, well before Start. The file's name without its extension is the name
        // Instantiate takes.
        std::ofstream(overlay / "templates" / "test" / "TestUi.json") << TestTree().dump();
        std::ofstream(overlay / "templates" / "test" / "TestDisplay.json") << DisplayTree().dump();
        std::ofstream(overlay / "templates" / "test" / "TestCell.json") << CellTree().dump();
        std::ofstream(overlay / "templates" / "test" / "TestCellGrid.json")
            << json{{"name", "Grid"}, {"components", {RectOf({0, 0}, {900, 500}), {{"type", "GridLayout"}, {"_cellsPerRow", 3}}}}}.dump();
        std::ofstream(overlay / "settings" / "IncrementalsSetting.json")
            << json{{"_info",
                     {{{"_upgradeType", "DefaultWeight"}, {"_iconSprite", "IconUpgradeDefaultWeight"}, {"_upgradeCosts", settings.weightCosts}, {"_effectPerLevel", settings.weightEffects}},
                      {{"_upgradeType", "HorizontalMoveSpeed"}, {"_iconSprite", "IconUpgradeHorizontalMoveSpeed"}, {"_upgradeCosts", settings.speedCosts}, {"_effectPerLevel", settings.speedEffects}}}}}
                   .dump();
        std::ifstream in(test::ShippedAssets() / "settings" / "SkinSetting.json");
        // Starts from the shipped skin settings and replaces only the values below; the gift order
        // and the rare and epic character lists stay as shipped.
        json skin = json::parse(in);
        skin["_unlockCostCommon"] = 500;
        skin["_unlockCostRare"] = 900;
        // Seven skins fill two pages of three and leave one cell on a third page.
        skin["_barbellSkinsCommon"] = Skins("SkinBarbellCommon", 7, 4);
        skin["_barbellSkinsRare"] = Skins("SkinBarbellRare", 3, 3);
        // Left empty so that the epic tab shows how the shop treats a list with no skins.
        skin["_barbellSkinsEpic"] = json::array();
        skin["_charSkinsCommon"] = Skins("SkinCharCommon", 4, 4);
        std::ofstream(overlay / "settings" / "SkinSetting.json") << skin.dump();

        RegisterRenderData(registry);
        RegisterShopComponents(registry);
        // Comes last, after the files are written and the components registered. Build is left to
        // the test, so that the record can be changed between the two.
        Start();
    }

    // Builds the preview and the windows (after the test has prepared the record).
    void Build() {
        // The preview is made before the windows, so it is already in the scene when they come up.
        display = t.runtime.GetService<DataService>().Templates().Instantiate("TestDisplay");
        root = t.runtime.GetService<DataService>().Templates().Instantiate("TestUi");
        ASSERT_NE(display, nullptr);
        ASSERT_NE(root, nullptr);
        // The window manager hides every window it routes when it is made; the tests press the
        // shop's and the reward's buttons as if those windows were on screen.
        for (const char* window : {"Shop", "Reward"}) N(window).GetComponent<GroupFader>()->SetInteractable(true);
    }

    // The path starts below the root and has to exist, since the result is dereferenced at once.
    Node& N(const char* path) const { return *root->Find(path); }
    UpgradeButton& Upgrade(const char* name) const { return *N((std::string("Upgrades/") + name).c_str()).GetComponent<UpgradeButton>(); }
    std::string Text(const std::string& path) const { return N(path.c_str()).GetComponent<TextLabel>()->Text(); }
    SkinShopWindowHandler& Handler() const { return *N("Shop").GetComponent<SkinShopWindowHandler>(); }
    Button& UnlockButton() const { return *N("Shop/Unlock").GetComponent<Button>(); }
    float UnlockAlpha() const { return N("Shop/Unlock").GetComponent<GroupFader>()->Alpha(); }
    // Counts through the pages, so cell 3 is the first one on the second page. The cells are
    // rebuilt when the type or tab is switched, so ask again after a switch and don't keep the
    // reference.
    SkinCell& Cell(std::size_t i) const { return *Handler().SkinCells()[i].Get()->GetComponent<SkinCell>(); }
    // Gives the skin numbers of all marked cells, so a comparison with a one-element list also
    // fails when a second cell has stayed marked.
    std::vector<int> SelectedCells() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < Handler().SkinCells().size(); ++i) {
            if (Cell(i).Selected()) out.push_back(Cell(i).SkinIndex());
        }
        return out;
    }

    Node* display = nullptr;
    Node* root = nullptr;
};

// --- upgrades ------------------------------------------------------------------------------------

TEST(UpgradeButton, LabelsAndStateFollowLevelPriceAndBalance) {
    struct Case {
        const char* name;
        json costs;
        int level;
        int coins;
        const char* levelLabel;
        const char* priceLabel;
        bool enabled;
    };
    // At level L the price is entry L - 1: level 2 reads 250, and level 3 finds no entry and shows
    // MAX. The first two rows, 99 and 100 coins against a price of 100, fix the comparison as "at
    // least". The MAX rows have 100000 coins, so it is not the balance that turns the button off.
    const Case cases[] = {
        {"one coin short", {100, 250}, 1, 99, "Lv 1", "100", false},
        {"exactly affordable", {100, 250}, 1, 100, "Lv 1", "100", true},
        {"second step short", {100, 250}, 2, 200, "Lv 2", "250", false},
        {"highest level", {100, 250}, 3, 100000, "Lv 3", "MAX", false},
        {"saved beyond the price list", {100, 250}, 5, 100000, "Lv 5", "MAX", false},
        {"empty price list", json::array(), 1, 100000, "Lv 1", "MAX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.weightCosts = c.costs;
        // A new fixture for each case, since the prices are written to the settings file in its
        // constructor.
        Shop shop(settings);
        // Written before Build, so the checks below see what the button draws on its own when it
        // is made.
        shop.Record().CurrentLevelOfDefaultWeight = c.level;
        shop.Record().StoredCoin = c.coins;
        shop.Build();
        UpgradeButton& button = shop.Upgrade("Weight");
        EXPECT_EQ(shop.Text("Upgrades/Weight/Level"), c.levelLabel);
        EXPECT_EQ(shop.Text("Upgrades/Weight/Cost"), c.priceLabel);
        EXPECT_EQ(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable(), c.enabled);
        EXPECT_EQ(shop.N("Upgrades/Weight/Face").GetComponent<Image>()->SpriteName(), c.enabled ? "ui/UpgradeButtonOn" : "ui/UpgradeButtonOff");
        // The std::string makes this compare the text; two const char* would be compared by
        // address.
        EXPECT_EQ(button.IsMaxLevel(), std::string(c.priceLabel) == "MAX");
        EXPECT_EQ(shop.N("Upgrades/Weight/Icon").GetComponent<Image>()->SpriteName(), "IconUpgradeDefaultWeight");
    }
}

TEST(UpgradeButton, PurchaseChargesRaisesTheLevelAnnouncesAndRefreshesBothButtons) {
    Shop shop;
    shop.Record().StoredCoin = 300;
    shop.Build();
    // Both affordable at 300 coins: 100 for the first weight step, 250 for the speed step.
    ASSERT_TRUE(shop.N("Upgrades/Speed").GetComponent<Button>()->Interactable());

    // No frame is stepped before the checks that follow, so the charge, the new level, the event
    // and the redraw of both buttons all have to happen within this click.
    shop.N("Upgrades/Weight").GetComponent<Button>()->Click();
    EXPECT_EQ(shop.Record().StoredCoin, 200);
    EXPECT_EQ(shop.Record().CurrentLevelOfDefaultWeight, 2);
    EXPECT_EQ(shop.Record().CurrentLevelOfHorizontalMoveSpeed, 1);
    EXPECT_EQ(shop.Count("GameEventType.DefaultWeightUpgraded"), 1u);
    EXPECT_EQ(shop.Count("GameEventType.HorizontalMoveSpeedUpgraded"), 0u);
    EXPECT_EQ(shop.Text("Upgrades/Weight/Level"), "Lv 2");
    EXPECT_EQ(shop.Text("Upgrades/Weight/Cost"), "250");
    // The next step costs 250 and 200 coins are left.
    EXPECT_FALSE(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable());
    // The other button reread the balance: 200 < 250.
    EXPECT_FALSE(shop.N("Upgrades/Speed").GetComponent<Button>()->Interactable());
    // The home window's counter shows the balance left.
    EXPECT_EQ(shop.Text("Home/Coins/Text"), "200");
    // The impact goes through the phone wrapper, which plays nothing in this build.
    EXPECT_TRUE(shop.haptics->played.empty());

    // The changed record reaches the store at the end of the frame.
    shop.t.Frames(1);
    // Checked first because operator[] would add a missing entry instead of reporting it.
    ASSERT_TRUE(shop.store->records.count("SaveData"));
    EXPECT_EQ(shop.store->records["SaveData"]["CurrentLevelOfDefaultWeight"], 2);
    EXPECT_EQ(shop.store->records["SaveData"]["StoredCoin"], 200);
}

TEST(UpgradeButton, PurchasePopsTheButtonAndLabelsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* levelLabel;
        const char* maxLabel;
    };
    // The weight upgrade has two prices and shows level 2 after one purchase, while the speed
    // upgrade has one and shows the top label. A single run thus covers both translated texts.
    for (const Case& c : {Case{"English", "Lv 2", "MAX"}, Case{"German", "Stufe 2", "MAX"}, Case{"Spanish", "Nv. 2", "MÁX."}}) {
        SCOPED_TRACE(c.language);
        Shop shop;
        // Chosen before Build, so the labels are made in this language from the start.
        ASSERT_TRUE(shop.t.runtime.GetService<Localization>().SetCurrentLanguage(c.language));
        // Covers both purchases: 100 and 250 leave 50.
        shop.Record().StoredCoin = 400;
        shop.Build();
        shop.N("Upgrades/Weight").GetComponent<Button>()->Click();
        EXPECT_EQ(shop.Text("Upgrades/Weight/Level"), c.levelLabel);
        shop.N("Upgrades/Speed").GetComponent<Button>()->Click();
        EXPECT_EQ(shop.Text("Upgrades/Speed/Cost"), c.maxLabel);
        // The pop grows the bought button and brings it back to its size.
        shop.t.Frames(3);
        // The scale is read on the Speed button because it was bought last. Three frames in, it
        // has grown; after 33 it has to be back at exactly 1, or repeated purchases would leave
        // the button larger.
        EXPECT_GT(shop.N("Upgrades/Speed").LocalScale().x, 1.01f);
        shop.t.Frames(30);
        EXPECT_FLOAT_EQ(shop.N("Upgrades/Speed").LocalScale().x, 1.0f);
    }
}

TEST(UpgradeButton, BalanceChangedElsewhereRedrawsTheButtonsNextFrame) {
    Shop shop;
    shop.Record().StoredCoin = 0;
    shop.Build();
    ASSERT_FALSE(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable());
    // Coins typed into the developer menu or paid out by a run: no upgrade event is raised.
    shop.Record().StoredCoin = 120;
    // One frame is enough, because the buttons compare the record with what they last drew on each
    // update and need no event for it.
    shop.t.Frames(1);
    EXPECT_TRUE(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable());
    // 120 coins cover the weight step at 100 but not the speed step at 250.
    EXPECT_FALSE(shop.N("Upgrades/Speed").GetComponent<Button>()->Interactable());
    shop.Record().CurrentLevelOfDefaultWeight = 3;
    shop.t.Frames(1);
    EXPECT_EQ(shop.Text("Upgrades/Weight/Cost"), "MAX");
    EXPECT_FALSE(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable());
    // Back at level 1 the price is 100 again, and 10 coins don't cover it. The button stays off,
    // now for want of coins and no longer because it is at the top.
    shop.Record().StoredCoin = 10;
    shop.Record().CurrentLevelOfDefaultWeight = 1;
    shop.t.Frames(1);
    EXPECT_FALSE(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable());
}

TEST(UpgradeButton, SteeringPurchaseRaisesItsOwnLevelAndEvent) {
    Shop shop;
    shop.Record().StoredCoin = 260;
    shop.Build();
    // Calls the handler itself, without going through the Button component.
    shop.Upgrade("Speed").OnClickUpgradeButton();
    // 260 less the one speed price of 250.
    EXPECT_EQ(shop.Record().StoredCoin, 10);
    EXPECT_EQ(shop.Record().CurrentLevelOfHorizontalMoveSpeed, 2);
    EXPECT_EQ(shop.Count("GameEventType.HorizontalMoveSpeedUpgraded"), 1u);
    EXPECT_EQ(shop.Text("Upgrades/Speed/Cost"), "MAX");
    EXPECT_EQ(shop.Text("Upgrades/Weight/Cost"), "100");
    // Its level and price haven't changed, but 10 coins no longer cover the 100, so the other card
    // has to redraw as well.
    EXPECT_FALSE(shop.N("Upgrades/Weight").GetComponent<Button>()->Interactable());
}

TEST(UpgradeButton, PurchaseThatCannotBePaidOrIsAtTheTopChangesNothing) {
    struct Case {
        const char* name;
        int level;
        int coins;
    };
    // With two prices the top is level 3, so levels 3 and 9 have no price entry to read. They get
    // 1000 coins to keep the balance from being the reason for the refusal.
    for (const Case c : {Case{"short of coins", 1, 99}, Case{"at the highest level", 3, 1000}, Case{"beyond it", 9, 1000},
                         Case{"negative balance", 1, -50}}) {
        SCOPED_TRACE(c.name);
        Shop shop;
        shop.Record().CurrentLevelOfDefaultWeight = c.level;
        shop.Record().StoredCoin = c.coins;
        shop.Build();
        // A full copy, so the comparison below catches a change in any field the record compares,
        // not just in coins and level.
        const SaveData before = shop.Record();
        // The button is disabled in these cases and a click would stop there. Calling the handler
        // directly shows that it makes the check itself.
        shop.Upgrade("Weight").OnClickUpgradeButton();
        EXPECT_EQ(shop.Record(), before);
        EXPECT_EQ(shop.Count("GameEventType.DefaultWeightUpgraded"), 0u);
    }
}

// --- skin reward ---------------------------------------------------------------------------------

TEST(SkinRewardWindow, UseMakesTheGiftTheCurrentGuitarAndReloads) {
    Shop shop;
    shop.Record().NextBarbellSkinRarityInGiftProgress = SkinRarity::Rare;
    // The fixture lists three rare guitars, so 2 is the last valid index.
    shop.Record().NextBarbellSkinIndexInGiftProgress = 2;
    shop.Build();
    auto& reward = *shop.N("Reward").GetComponent<SkinRewardWindowHandler>();
    reward.WindowWillAppear();
    // The camera is switched on as the window is about to appear, so the preview has a picture by
    // the time the window shows; the confetti waits for WindowDidAppear.
    EXPECT_TRUE(shop.display->GetComponent<SkinDisplay>()->RenderCamera()->Enabled());
    reward.WindowDidAppear();
    EXPECT_TRUE(shop.N("Reward/Confetti").GetComponent<ParticleSystem>()->IsPlaying());

    // Copied before the click. The gift rule adds the guitar to the owned list when the gift is
    // earned, so Use only selects it and must not add it a second time.
    const std::vector<int> unlockedRare = shop.Record().UnlockedRareBarbellSkins;
    shop.N("Reward/Use").GetComponent<Button>()->Click();
    EXPECT_EQ(shop.Record().CurrentBarbellSkinRarity, SkinRarity::Rare);
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, 2);
    EXPECT_EQ(shop.Record().UnlockedRareBarbellSkins, unlockedRare);
    EXPECT_EQ(shop.Count("GameEventType.RestartMainScene"), 1u);
    // The reload saved the record with the new selection first.
    EXPECT_EQ(shop.store->records["SaveData"]["CurrentBarbellSkinRarity"], "Rare");
    EXPECT_EQ(shop.store->records["SaveData"]["CurrentBarbellSkinIndex"], 2);
}

TEST(SkinRewardWindow, DeclineReloadsAndKeepsTheSelection) {
    Shop shop;
    shop.Record().NextBarbellSkinRarityInGiftProgress = SkinRarity::Rare;
    shop.Record().NextBarbellSkinIndexInGiftProgress = 2;
    // Differs from the gift's index 2, so a gift taken by mistake would show up in the comparison.
    shop.Record().CurrentBarbellSkinIndex = 1;
    shop.Build();
    const SaveData before = shop.Record();
    shop.N("Reward/NotUse").GetComponent<Button>()->Click();
    EXPECT_EQ(shop.Record(), before);
    EXPECT_EQ(shop.Count("GameEventType.RestartMainScene"), 1u);
}

// --- skin shop -----------------------------------------------------------------------------------

TEST(SkinShopWindow, OpensOnCommonGuitarSkinsInPagesOfCells) {
    Shop shop;
    shop.Record().UnlockedCommonBarbellSkins = {0, 2};
    shop.Record().CurrentBarbellSkinIndex = 2;
    shop.Build();
    SkinShopWindowHandler& h = shop.Handler();
    // -1 stands for no type or tab chosen yet, which holds until the window first opens.
    EXPECT_EQ(h.CurrentSkinTypeIndex(), -1);
    EXPECT_EQ(h.CurrentTabIndex(), -1);
    h.WindowWillAppear();
    // Types count from 0 for characters and 1 for guitars; tabs run 0 common, 1 rare, 2 epic.
    EXPECT_EQ(h.CurrentSkinTypeIndex(), 1);
    EXPECT_EQ(h.CurrentTabIndex(), 0);
    EXPECT_TRUE(shop.display->GetComponent<SkinDisplay>()->RenderCamera()->Enabled());
    // Exactly one such line, so opening sets the type and the tab together and fills the pages
    // once.
    EXPECT_EQ(std::count(shop.t.logs.begin(), shop.t.logs.end(), "<color=#0080ff>[INFO]</color> Barbell, Common"), 1);

    // 7 skins at 3 per page: pages of 3, 3 and 1 cells, in skin order.
    ASSERT_EQ(h.SkinPages().size(), 3u);
    ASSERT_EQ(h.SkinCells().size(), 7u);
    const std::size_t perPage[] = {3, 3, 1};
    for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(h.SkinPages()[p].Get()->ChildCount(), perPage[p]);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shop.Cell(i).SkinIndex(), static_cast<int>(i));
        // The page is the cell number divided by 3, rounded down: cells 3 to 5 lie on page 1 and
        // cell 6 is alone on page 2.
        EXPECT_EQ(h.SkinCells()[i].Get()->Parent(), h.SkinPages()[i / 3].Get());
        const bool owned = i == 0 || i == 2;
        EXPECT_EQ(shop.Cell(i).Unlocked(), owned);
        EXPECT_EQ(shop.Cell(i).CellButton()->Interactable(), owned);
        // Cell 2 shows SkinBarbellCommon2, while cell 1, which isn't owned, shows the Lock sprite
        // and gives nothing away.
        EXPECT_EQ(h.SkinCells()[i].Get()->Find("Detail")->GetComponent<Image>()->SpriteName(),
                  owned ? Picture("SkinBarbellCommon", static_cast<int>(i), 4) : std::string("Lock"));
    }
    EXPECT_EQ(shop.SelectedCells(), std::vector<int>{2});
    // The open tab's own button is off, and the others stay pressable.
    EXPECT_FALSE(shop.N("Shop/TabCommon").GetComponent<Button>()->Interactable());
    EXPECT_TRUE(shop.N("Shop/TabRare").GetComponent<Button>()->Interactable());
    EXPECT_TRUE(shop.N("Shop/BgCommon").ActiveSelf());
    EXPECT_FALSE(shop.N("Shop/BgRare").ActiveSelf());

    // Switching tabs rebuilds from scratch: the rare tab has 3 skins, none owned, one page.
    h.OnClickTabButton(1);
    // Gives the removed common pages a frame to leave the list before its pages are counted.
    shop.t.Frames(1);
    EXPECT_EQ(h.SkinPages().size(), 1u);
    EXPECT_EQ(h.SkinCells().size(), 3u);
    EXPECT_EQ(shop.N("Shop/Pages").GetComponent<ScrollSnapList>()->PageCount(), 1);
    // The saved selection is a common guitar. Its index, 2, also exists among the rare ones, so
    // the shop has to compare the rarity too.
    EXPECT_TRUE(shop.SelectedCells().empty());
    EXPECT_TRUE(shop.N("Shop/BgRare").ActiveSelf());
    EXPECT_FALSE(shop.N("Shop/BgCommon").ActiveSelf());
}

TEST(SkinShopWindow, UnlockPriceAndButtonStateFollowTheBalance) {
    Shop shop;
    // One coin below the price of 500.
    shop.Record().StoredCoin = 499;
    shop.Build();
    SkinShopWindowHandler& h = shop.Handler();
    h.WindowWillAppear();
    EXPECT_EQ(shop.Text("Shop/Unlock/Text"), "500");
    EXPECT_FALSE(shop.UnlockButton().Interactable());
    // The alpha changes along with Interactable: 0.4 when no skin can be bought and 1 when one
    // can.
    EXPECT_FLOAT_EQ(shop.UnlockAlpha(), 0.4f);

    // An unaffordable unlock asked for from code leaves the record intact.
    const SaveData before = shop.Record();
    h.OnClickUnlockButton();
    EXPECT_EQ(shop.Record(), before);

    shop.Record().StoredCoin = 500;
    // No frame is stepped after the record is changed by hand, so the test asks for the redraw
    // itself.
    h.RefreshUnlockButtonState();
    EXPECT_TRUE(shop.UnlockButton().Interactable());
    EXPECT_FLOAT_EQ(shop.UnlockAlpha(), 1.0f);

    Random::Seed(7);
    // Opening the window may have raised events of its own; from here on only those of the
    // purchase are counted.
    shop.events.clear();
    shop.UnlockButton().Click();
    EXPECT_EQ(shop.Record().StoredCoin, 0);
    const std::vector<int>& owned = shop.Record().UnlockedCommonBarbellSkins;
    // Asserted first: a new record owns only guitar 0, so two entries mean one was added, and the
    // last entry is the one picked.
    ASSERT_EQ(owned.size(), 2u);
    const int picked = owned.back();
    // Guitar 0 is already owned, which leaves 1 to 6 of the seven.
    EXPECT_GE(picked, 1);
    EXPECT_LE(picked, 6);
    EXPECT_TRUE(shop.Cell(static_cast<std::size_t>(picked)).Unlocked());
    // The new skin is selected right away, and the mark has to leave cell 0.
    EXPECT_EQ(shop.SelectedCells(), std::vector<int>{picked});
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, picked);
    EXPECT_EQ(shop.Record().CurrentBarbellSkinRarity, SkinRarity::Common);
    // The unlock also selects the skin, yet the two together raise a single event.
    EXPECT_EQ(shop.Count("GameEventType.SkinChanged"), 1u);
    EXPECT_EQ(shop.Text("Shop/Coins/Text"), "0");
    EXPECT_FALSE(shop.UnlockButton().Interactable());
    EXPECT_EQ(shop.haptics->played, std::vector<HapticFeedback>{HapticFeedback::MediumImpact});
}

TEST(SkinShopWindow, RandomUnlockPicksOnlyAmongLockedSkinsAndStopsWhenNoneIsLeft) {
    // Over many seeds the pick is always one of the locked skins, and every locked one comes up.
    std::vector<int> seen;
    // The seeds are fixed, so the result is the same on each run. With four locked skins and an
    // even pick, one given skin would be missed 24 times in a row with a chance of 0.75 to the
    // 24th, about 0.1 percent.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        Shop shop;
        shop.Record().UnlockedCommonBarbellSkins = {0, 1, 4};
        shop.Record().StoredCoin = 500;
        shop.Build();
        shop.Handler().WindowWillAppear();
        // Seeded after the window has opened, so random numbers drawn while building can't shift
        // the pick.
        Random::Seed(seed);
        shop.Handler().OnClickUnlockButton();
        const int picked = shop.Record().UnlockedCommonBarbellSkins.back();
        EXPECT_TRUE(picked == 2 || picked == 3 || picked == 5 || picked == 6) << picked;
        if (std::find(seen.begin(), seen.end(), picked) == seen.end()) seen.push_back(picked);
    }
    // The four locked skins are 2, 3, 5 and 6, and `seen` holds each pick once.
    EXPECT_EQ(seen.size(), 4u);

    // The last locked skin is always the one picked; then the button goes dark and a further
    // unlock charges nothing.
    Shop shop;
    shop.Record().UnlockedCommonBarbellSkins = {0, 1, 2, 4, 5, 6};
    // After one unlock 700 coins are left, enough for another at 500. What turns the button off is
    // that no locked skin remains, not the balance.
    shop.Record().StoredCoin = 1200;
    shop.Build();
    shop.Handler().WindowWillAppear();
    ASSERT_TRUE(shop.UnlockButton().Interactable());
    shop.Handler().OnClickUnlockButton();
    EXPECT_EQ(shop.Record().UnlockedCommonBarbellSkins.back(), 3);
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, 3);
    EXPECT_EQ(shop.Record().StoredCoin, 700);
    EXPECT_FALSE(shop.UnlockButton().Interactable());
    const SaveData before = shop.Record();
    shop.Handler().OnClickUnlockButton();
    EXPECT_EQ(shop.Record(), before);
}

TEST(SkinShopWindow, EmptySkinListGetsOneEmptyPageAndNoUnlock) {
    Shop shop;
    // Far above the unlock price, so only the empty list can keep the button off.
    shop.Record().StoredCoin = 100000;
    shop.Build();
    shop.Handler().WindowWillAppear();
    shop.Handler().OnClickTabButton(2);
    // Dividing 0 skins by 3 a page would give no page at all; the shop still makes one, so the
    // scroll list has something to show.
    EXPECT_EQ(shop.Handler().SkinPages().size(), 1u);
    EXPECT_TRUE(shop.Handler().SkinCells().empty());
    EXPECT_FALSE(shop.UnlockButton().Interactable());
    const SaveData before = shop.Record();
    shop.Handler().OnClickUnlockButton();
    EXPECT_EQ(shop.Record(), before);
}

TEST(SkinShopWindow, CellSelectionIsSavedForTheCurrentTypeAndTab) {
    Shop shop;
    // Guitar 1 exists on the common tab as well, so the checks below tell the two apart by rarity.
    shop.Record().UnlockedRareBarbellSkins = {1};
    shop.Record().CurrentBarbellSkinRarity = SkinRarity::Rare;
    shop.Record().CurrentBarbellSkinIndex = 1;
    shop.Build();
    SkinShopWindowHandler& h = shop.Handler();
    h.WindowWillAppear();
    // The saved selection is on the rare tab: no common cell shows it.
    EXPECT_TRUE(shop.SelectedCells().empty());
    h.OnClickTabButton(1);
    EXPECT_EQ(shop.SelectedCells(), std::vector<int>{1});

    // Looking at another tab leaves the saved selection alone; it changes only when a cell is
    // pressed.
    h.OnClickTabButton(0);
    shop.events.clear();
    shop.Cell(0).CellButton()->Click();
    EXPECT_EQ(shop.SelectedCells(), std::vector<int>{0});
    // Rarity and index are saved as a pair. With the index alone, 0 would point to the first rare
    // guitar.
    EXPECT_EQ(shop.Record().CurrentBarbellSkinRarity, SkinRarity::Common);
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, 0);
    EXPECT_EQ(shop.Count("GameEventType.SkinChanged"), 1u);
    // A locked cell cannot be pressed.
    shop.Cell(3).CellButton()->Click();
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, 0);
}

TEST(SkinShopWindow, CharacterSkinsHideTheUnlockButtonAndSaveTheirOwnSelection) {
    Shop shop;
    shop.Build();
    SkinShopWindowHandler& h = shop.Handler();
    h.WindowWillAppear();
    // 0 is the character type. The switch also has to leave the window on the common tab, as
    // checked below.
    h.OnClickSkinTypeButton(0);
    EXPECT_EQ(h.CurrentSkinTypeIndex(), 0);
    EXPECT_EQ(h.CurrentTabIndex(), 0);
    EXPECT_FALSE(shop.N("Shop/Unlock").ActiveSelf());
    // Four is the length of the fixture's common character list; the seven guitar cells have to be
    // gone.
    ASSERT_EQ(h.SkinCells().size(), 4u);
    EXPECT_TRUE(shop.Cell(0).CellButton()->Interactable());
    EXPECT_FALSE(shop.Cell(1).CellButton()->Interactable());
    EXPECT_EQ(shop.SelectedCells(), std::vector<int>{0});

    shop.Record().UnlockedCommonCharSkins = {0, 3};
    // Pressing the tab that is already open builds its cells again, and that is how the ownership
    // just written to the record reaches them.
    h.OnClickTabButton(0);
    shop.Cell(3).CellButton()->Click();
    EXPECT_EQ(shop.Record().CurrentCharSkinIndex, 3);
    // Characters and guitars keep separate selections, so choosing character 3 leaves guitar 0 in
    // place.
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, 0);

    // Back on guitars the unlock button shows again.
    h.OnClickSkinTypeButton(1);
    EXPECT_TRUE(shop.N("Shop/Unlock").ActiveSelf());
}

TEST(SkinShopWindow, OpensFromTheHomeButtonAndClosesBackHome) {
    Shop shop;
    shop.Build();
    // Unlike the tests above, which call the window's methods directly, this one goes through the
    // manager, which fades the windows and calls their appear methods.
    UIManager& manager = *shop.root->GetComponent<UIManager>();
    manager.SetWindowVisible(WindowType::Home, true, 0.0f, 0.0f);
    shop.t.Frames(2);
    SkinShopWindowHandler& h = shop.Handler();
    ASSERT_EQ(h.CurrentSkinTypeIndex(), -1) << "not opened yet";
    // Undoes what Build did for the other tests, so that finding the shop pressable later proves
    // the manager made it so.
    shop.N("Shop").GetComponent<GroupFader>()->SetInteractable(false);

    shop.N("Home/ShopButton").GetComponent<Button>()->Click();
    // Long enough for the fades to end; the alphas are compared exactly, so a fade that stopped
    // short would fail.
    shop.t.Seconds(0.5);
    EXPECT_EQ(shop.N("Shop").GetComponent<GroupFader>()->Alpha(), 1.0f);
    EXPECT_TRUE(shop.N("Shop").GetComponent<GroupFader>()->Interactable());
    EXPECT_EQ(shop.N("Home").GetComponent<GroupFader>()->Alpha(), 0.0f);
    EXPECT_FALSE(shop.N("Home").GetComponent<GroupFader>()->Interactable()) << "a press behind the shop starts no run";
    EXPECT_EQ(h.CurrentSkinTypeIndex(), 1) << "the shop opens on the guitars";
    EXPECT_TRUE(shop.display->GetComponent<SkinDisplay>()->RenderCamera()->Enabled());

    // The opening's events are dropped, so the count below belongs to closing alone.
    shop.events.clear();
    shop.N("Shop/Close").GetComponent<Button>()->Click();
    shop.t.Seconds(0.5);
    EXPECT_EQ(shop.N("Home").GetComponent<GroupFader>()->Alpha(), 1.0f);
    EXPECT_TRUE(shop.N("Home").GetComponent<GroupFader>()->Interactable());
    EXPECT_EQ(shop.N("Shop").GetComponent<GroupFader>()->Alpha(), 0.0f);
    // A fully transparent window could still catch presses meant for the home window behind it, so
    // this flag has to go off too.
    EXPECT_FALSE(shop.N("Shop").GetComponent<GroupFader>()->BlocksPointerHits());
    // Closing announces the skin even without a selection, and the preview stops drawing.
    EXPECT_EQ(shop.Count("GameEventType.SkinChanged"), 1u);
    EXPECT_FALSE(shop.display->GetComponent<SkinDisplay>()->RenderCamera()->Enabled());
}

// --- skin gifts -----------------------------------------------------------------------------------

TEST(SkinGiftRule, EveryFullHundredGivesTheNextGuitar) {
    // Shipped gift order of the common guitars: 1, 2, 3; 25 % a cleared level. This fixture has 7
    // common and 3 rare guitars, none epic.
    struct Case {
        const char* name;
        int progress;
        std::vector<int> ownedCommon;
        std::vector<int> ownedRare;
        bool gift;
        int progressAfter;
        SkinRarity rarity;
        int index;
    };
    // A clear adds 25 and the sum is held between 0 and 100, so -80 gives -55 and ends at 0. At
    // 100 the rule takes the first unowned guitar in the gift order, then the first locked rare
    // one, and sets progress back to 0. With nothing left to give, progress waits at 100. Adding
    // 25 to 2147483640 would pass the largest int, 2147483647, and has to count as full instead of
    // wrapping round to a negative number.
    const Case cases[] = {
        {"a quarter more", 0, {0}, {}, false, 25, SkinRarity::Common, 0},
        {"the fourth clear", 75, {0}, {}, true, 0, SkinRarity::Common, 1},
        {"next in the order", 75, {0, 1}, {}, true, 0, SkinRarity::Common, 2},
        {"owned ones skipped", 75, {0, 1, 2, 3}, {}, true, 0, SkinRarity::Rare, 0},
        {"first locked rare", 75, {0, 1, 2, 3}, {0, 2}, true, 0, SkinRarity::Rare, 1},
        {"everything owned waits", 75, {0, 1, 2, 3}, {0, 1, 2}, false, 100, SkinRarity::Common, 0},
        {"damaged progress", 2147483640, {0}, {}, true, 0, SkinRarity::Common, 1},
        {"negative progress", -80, {0}, {}, false, 0, SkinRarity::Common, 0},
    };
    // Needed only for its settings. Build isn't called, and each case works on its own SaveData
    // instead of the fixture's record.
    Shop shop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData data;
        data.CurrentSkinGiftProgress = c.progress;
        data.UnlockedCommonBarbellSkins = c.ownedCommon;
        data.UnlockedRareBarbellSkins = c.ownedRare;
        EXPECT_EQ(SkinGiftRule::CountClearedLevel(data, GameSetting::Skin()), c.gift);
        EXPECT_EQ(data.CurrentSkinGiftProgress, c.progressAfter);
        // Without a gift the next-skin fields aren't compared, so the rarity and index in those
        // rows carry no meaning.
        if (!c.gift) continue;
        EXPECT_EQ(data.NextBarbellSkinRarityInGiftProgress, c.rarity);
        EXPECT_EQ(data.NextBarbellSkinIndexInGiftProgress, c.index);
        const std::vector<int>& owned = c.rarity == SkinRarity::Common ? data.UnlockedCommonBarbellSkins : data.UnlockedRareBarbellSkins;
        // Ownership is granted as soon as the gift is earned, before the player answers the offer,
        // so declining doesn't lose the guitar.
        EXPECT_EQ(owned.back(), c.index) << "the gift is the player's";
    }
}

TEST(SkinGiftRule, ACompletedGiftOffersTheRewardOverTheResultAndUseSelectsIt) {
    Shop shop;
    shop.Record().CurrentSkinGiftProgress = 50;
    shop.Build();
    // Lets the freshly built components run for a frame before any events are raised.
    shop.t.Frames(1);
    // Plays the end of a cleared level: ReachStage comes before NeedsShowResult, so the level is
    // counted by the time the result appears. The 2 seconds outlast the rule's 1.5 second delay
    // and leave time for the reward window to fade in.
    auto clear = [&] {
        InGameEvents::Trigger(GameEventType::ReachStage);
        InGameEvents::Trigger(GameEventType::NeedsShowResult);
        shop.t.Seconds(2.0);
    };
    // 50 and 25 make 75, still short of a gift; the second clear reaches 100 and starts again from
    // 0.
    clear();
    EXPECT_EQ(shop.Record().CurrentSkinGiftProgress, 75);
    EXPECT_EQ(shop.N("Reward").GetComponent<GroupFader>()->Alpha(), 0.0f) << "no gift yet";
    clear();
    EXPECT_EQ(shop.Record().CurrentSkinGiftProgress, 0);
    EXPECT_EQ(shop.N("Reward").GetComponent<GroupFader>()->Alpha(), 1.0f);
    EXPECT_TRUE(shop.N("Reward").GetComponent<GroupFader>()->Interactable());
    // Guitar 1 is first in the gift order and not yet owned.
    EXPECT_EQ(shop.Record().UnlockedCommonBarbellSkins, (std::vector<int>{0, 1}));
    shop.N("Reward/Use").GetComponent<Button>()->Click();
    EXPECT_EQ(shop.Record().CurrentBarbellSkinRarity, SkinRarity::Common);
    EXPECT_EQ(shop.Record().CurrentBarbellSkinIndex, 1);
}

TEST(SkinDisplay, MakesItsTargetAndTurnsAndShowsModels) {
    Shop shop;
    shop.Build();
    SkinDisplay& d = *shop.display->GetComponent<SkinDisplay>();
    ASSERT_NE(d.RenderTexture(), nullptr);
    EXPECT_EQ(d.RenderTexture()->Width(), 512);
    EXPECT_EQ(d.RenderTexture()->DepthBits(), 24);
    EXPECT_EQ(d.RenderCamera()->targetTexture, d.RenderTexture());
    // The turning starts with the display itself; no skin has been chosen at this point.
    EXPECT_TRUE(d.RotateTween(SkinType::Barbell).IsPlaying());
    // A quarter of the turn after one second.
    shop.t.Seconds(1.0);
    // A quarter turn a second makes a full turn in four. The tolerance of 2 degrees allows for the
    // frame steps not ending exactly on the second.
    EXPECT_NEAR(shop.display->Find("Guitars")->EulerAngles().y, 90.0f, 2.0f);
    d.StopModelRotation(SkinType::Barbell);
    EXPECT_NEAR(shop.display->Find("Guitars")->EulerAngles().y, 0.0f, 0.01f);
    // Stopping ends the tween for good and puts the model back at 0 degrees, so the next turn
    // starts from the front.
    EXPECT_FALSE(d.RotateTween(SkinType::Barbell).IsActive());

    // Three character models and two guitars; the settings list 4 common, 3 rare and 2 epic
    // character skins, 7 common and 3 rare guitars.
    struct Case {
        SkinType type;
        SkinRarity rarity;
        int index;
        const char* shown;
        SkinChoice shownSkin;
    };
    // Models are numbered through the rarities in order: rare guitar 0 comes after the 7 common
    // ones and would be model 7, and epic character 1 would be 4 + 3 + 1 = 8. A listed skin
    // without a model shows model 0 but is still reported as itself. A skin that isn't listed,
    // like common character 7 or any epic guitar, is replaced by common skin 0 in both the picture
    // and the report.
    const Case cases[] = {
        {SkinType::Char, SkinRarity::Common, 2, "Chars/Char2", {SkinRarity::Common, 2}},
        {SkinType::Char, SkinRarity::Epic, 1, "Chars/Char0", {SkinRarity::Epic, 1}},       // no model of its own
        {SkinType::Char, SkinRarity::Common, 7, "Chars/Char0", {SkinRarity::Common, 0}},   // not listed: the first skin
        {SkinType::Barbell, SkinRarity::Common, 1, "Guitars/Guitar1", {SkinRarity::Common, 1}},
        {SkinType::Barbell, SkinRarity::Rare, 0, "Guitars/Guitar0", {SkinRarity::Rare, 0}}, // model 7 does not exist
        {SkinType::Barbell, SkinRarity::Epic, 0, "Guitars/Guitar0", {SkinRarity::Common, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        d.ShowSkin(c.type, c.rarity, c.index);
        const char* root = c.type == SkinType::Char ? "Chars" : "Guitars";
        const char* other = c.type == SkinType::Char ? "Guitars" : "Chars";
        EXPECT_TRUE(shop.display->Find(root)->ActiveSelf());
        EXPECT_FALSE(shop.display->Find(other)->ActiveSelf()) << "one kind of skin in the picture";
        Node& models = *shop.display->Find(root);
        for (std::size_t i = 0; i < models.ChildCount(); ++i) {
            // Compares each model's state with whether it is the expected one, so this fails both
            // when the right model is hidden and when a second one is left showing.
            EXPECT_EQ(models.Child(i)->ActiveSelf(), models.Child(i) == shop.display->Find(c.shown)) << i;
        }
        EXPECT_EQ(d.ShownSkin().first, c.type);
        EXPECT_EQ(d.ShownSkin().second, c.shownSkin);
    }
    d.HideAllSkins(SkinType::Barbell);
    // The last case left Guitar0 showing, so it is this call that hides it.
    EXPECT_FALSE(shop.display->Find("Guitars/Guitar0")->ActiveSelf());
}

TEST(SkinDisplay, FollowsTheShopsTypeAndSelectionAndShowsTheGift) {
    Shop shop;
    shop.Record().UnlockedCommonBarbellSkins = {0, 1};
    shop.Record().CurrentBarbellSkinIndex = 1;
    shop.Record().CurrentCharSkinIndex = 2;
    // The gift is guitar 0 while the current one is 1, so a shop that previewed the gift by
    // mistake would be noticed.
    shop.Record().NextBarbellSkinRarityInGiftProgress = SkinRarity::Common;
    shop.Record().NextBarbellSkinIndexInGiftProgress = 0;
    shop.Build();
    SkinDisplay& d = *shop.display->GetComponent<SkinDisplay>();
    SkinShopWindowHandler& h = shop.Handler();
    h.WindowWillAppear();
    EXPECT_EQ(d.ShownSkin().first, SkinType::Barbell);
    EXPECT_EQ(d.ShownSkin().second, (SkinChoice{SkinRarity::Common, 1}));
    // The preview moves to the saved character, 2, as soon as the type is switched, before any
    // cell is pressed.
    h.OnClickSkinTypeButton(0);
    EXPECT_EQ(d.ShownSkin().first, SkinType::Char);
    EXPECT_EQ(d.ShownSkin().second, (SkinChoice{SkinRarity::Common, 2}));
    h.OnClickSkinTypeButton(1);
    shop.Cell(0).CellButton()->Click();
    EXPECT_EQ(d.ShownSkin().second, (SkinChoice{SkinRarity::Common, 0}));
    EXPECT_TRUE(d.RotateTween(SkinType::Barbell).IsPlaying());

    shop.Record().NextBarbellSkinRarityInGiftProgress = SkinRarity::Rare;
    shop.Record().NextBarbellSkinIndexInGiftProgress = 2;
    // The gift was changed after Build, so the window has to read it from the record when it
    // appears and not when it is made. It also replaces the shop's skin in the shared preview.
    shop.N("Reward").GetComponent<SkinRewardWindowHandler>()->WindowWillAppear();
    EXPECT_EQ(d.ShownSkin().first, SkinType::Barbell);
    EXPECT_EQ(d.ShownSkin().second, (SkinChoice{SkinRarity::Rare, 2}));
}

TEST(SkinShopWindow, CellsPerPageBelowOneIsRefusedWhenLoaded) {
    DataRegistry registry;
    RegisterConfigData(registry);
    RegisterUiData(registry);
    RegisterUiComponents(registry);
    RegisterShopComponents(registry);
    // Needs no fixture: a single component is read with one field set. The count divides the skins
    // into pages, so 0 has to be turned away at loading, before a page number is worked out from
    // it. "Shop.json" is the file name the error should report.
    const test::LoadedComponent loaded = test::LoadComponent(registry, "SkinShopWindowHandler", {{"_cellCountPerPage", 0}}, "Shop.json");
    // Exactly one error, and asserted because the lines below read the first entry.
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("Shop.json"), std::string::npos);
    EXPECT_NE(loaded.errors[0].find("_cellCountPerPage"), std::string::npos);
}

} // namespace
} // namespace encore
