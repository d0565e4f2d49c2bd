// The settings catalogue: loading the nine assets, the creative switch, the look-ups with their
// fall-back to the first entry, and the faults a broken asset reports.
#include "engine/data/AssetFolders.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/SettingsStore.h"
#include "engine/scene/Random.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "tests/support/ShippedAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h> // getpid: one overlay folder per test process

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace encore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;


// Reads the shipped file even when the overlay already holds a changed copy, so edits never pile
// up from one case to the next. A missing file gives an empty text, on which json::parse throws
// and fails the test.
json ReadShipped(const std::string& asset) {
    std::ifstream in(test::ShippedAssets() / "settings" / (asset + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// This has to be a macro: ASSERT_TRUE returns from the function it stands in, so in a helper
// function it would end only the helper and the test would carry on with a failed load. The
// do-while makes it one statement. Every use loads the whole catalogue again, which is how an
// edited asset takes effect.
#define ASSERT_LOADS_CLEANLY()                                              \
    do {                                                                    \
        const std::vector<std::string> loadFaults = GameSetting::LoadSettings().Lines(); \
        ASSERT_TRUE(loadFaults.empty()) << Joined(loadFaults);              \
    } while (false)

// Loads the catalogue from the shipped assets with an overlay folder the test writes into.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loading works through this registry, so the setting types have to be known to it before
        // a test loads anything.
        RegisterConfigData(registry);
        // Process id and test name together keep test processes that run side by side out of each
        // other's folder.
        overlay = fs::temp_directory_path() /
                  ("encore-settings-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have ended before its TearDown, and its leftover
        // assets would be laid over the shipped ones.
        fs::remove_all(overlay);
        // std::ofstream does not create folders. Without this one the writes would fail silently
        // and the tests would read the shipped assets.
        fs::create_directories(overlay / "settings");
        // Both optionals are filled here because the overlay path is known only now. The store is
        // built from the folders and therefore comes second.
        folders.emplace(test::ShippedAssets(), overlay);
        store.emplace(registry, *folders);
        // The catalogue is static and works through these two pointers, so it must not load again
        // once the fixture is gone.
        GameSetting::UseStore(&registry, &*store);
    }
    void TearDown() override {
        // Whatever this test loaded would otherwise stay in the static catalogue, and some tests
        // depend on starting with empty slots.
        GameSetting::Unload();
        fs::remove_all(overlay);
    }

    /// Lays `text` over the shipped asset of that name.
    void WriteText(const std::string& asset, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // next load. An earlier file of that name is replaced as a whole.
        std::ofstream(overlay / "settings" / (asset + ".json")) << text;
    }
    /// Lays a copy of the shipped asset, changed by `edit`, over it.
    void WriteEdited(const std::string& asset, const std::function<void(json&)>& edit) {
        json value = ReadShipped(asset);
        edit(value);
        WriteText(asset, value.dump(2));
    }

    // Members are destroyed in reverse order, so the store goes before the folders and the
    // registry it was built from. Keep it last.
    DataRegistry registry;
    fs::path overlay;
    std::optional<AssetFolders> folders;
    std::optional<SettingsStore> store;
};

TEST_F(SettingsTest, ShippedAssetsLoadCleanly) {
    const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_TRUE(GameSetting::IsLoaded());

    // Every biome and every upgrade has its own entry: no look-up of the shipped game falls back.
    for (const Biome biome : {Biome::Buildings, Biome::Buildings2}) {
        // A missing entry would be answered with the first one, whose biome is a different one, so
        // comparing the key reveals a fall-back.
        EXPECT_EQ(GameSetting::Biome().GetInfo(biome).Biome(), biome);
    }
    for (const UpgradeType type : {UpgradeType::DefaultWeight, UpgradeType::HorizontalMoveSpeed}) {
        EXPECT_EQ(GameSetting::Incrementals().GetInfo(type).UpgradeType(), type);
        EXPECT_FALSE(GameSetting::Incrementals().GetInfo(type).UpgradeCosts().empty());
    }
    EXPECT_FALSE(GameSetting::Level().TutorialLevels().empty());
    EXPECT_FALSE(GameSetting::Country().Countries().empty());
}

TEST_F(SettingsTest, CreativeSwitchChoosesTheLevelAndCharacterVariants) {
    for (const bool creative : {false, true}) {
        SCOPED_TRACE(creative ? "creative" : "normal");
        // The second pass writes the asset afresh and loads over the first result, so the switch
        // is also tested on a catalogue that is already loaded.
        WriteEdited("GeneralSetting", [&](json& j) { j["_isCreative"] = creative; });
        ASSERT_LOADS_CLEANLY();

        EXPECT_NE(&GameSetting::LevelProd(), &GameSetting::LevelCreative());
        EXPECT_NE(&GameSetting::CharacterProd(), &GameSetting::CharacterCreative());
        // Addresses are compared rather than values, which tells the two slots apart even where
        // both assets hold the same numbers.
        EXPECT_EQ(&GameSetting::Level(), creative ? &GameSetting::LevelCreative() : &GameSetting::LevelProd());
        EXPECT_EQ(&GameSetting::Character(),
                  creative ? &GameSetting::CharacterCreative() : &GameSetting::CharacterProd());
        // The other assets exist once and serve both modes.
        EXPECT_EQ(&GameSetting::Biome(), &GameSetting::BiomeProd());
        EXPECT_EQ(&GameSetting::Skin(), &GameSetting::SkinProd());
        EXPECT_EQ(&GameSetting::Incrementals(), &GameSetting::IncrementalsProd());
        EXPECT_EQ(&GameSetting::Country(), &GameSetting::CountryProd());
    }
}

TEST_F(SettingsTest, CreativeVariantsAreReadFromTheirOwnAssets) {
    WriteEdited("GeneralSetting", [](json& j) { j["_isCreative"] = true; });
    WriteEdited("CharacterSettingCreative", [](json& j) {
        j["_stackValueMax"] = 7;
        // The default count has to lie between 0 and _stackValueMax, so it is set along with the
        // lowered maximum; a shipped value above 7 would otherwise be a load fault.
        j["_defaultStackCount"] = 3;
    });
    WriteEdited("LevelSettingCreative", [](json& j) { j["_tutorialLevels"] = json::array({"@CreativeOnly"}); });
    fs::create_directories(overlay / "templates");
    // A level entry is "@" plus the name of a template, and a name without a template is a load
    // fault. The file must therefore exist before the load below.
    std::ofstream(overlay / "templates" / "CreativeOnly.json") << R"({"name": "CreativeOnly"})";
    ASSERT_LOADS_CLEANLY();

    EXPECT_EQ(GameSetting::Character().StackValueMax(), 7);
    ASSERT_EQ(GameSetting::Level().TutorialLevels().size(), 1u);
    EXPECT_EQ(GameSetting::Level().TutorialLevels()[0].name, "CreativeOnly");
    EXPECT_NE(GameSetting::CharacterProd().StackValueMax(), 7);
}

TEST_F(SettingsTest, GeneralBeforeLoadingReadsTheAssetWithoutFillingTheSlot) {
    WriteEdited("GeneralSetting", [](json& j) {
        j["_isCreative"] = true;
        j["_creativeCamAngle"] = "AngleAbout45";
    });
    EXPECT_TRUE(GameSetting::General().IsCreative());
    EXPECT_EQ(GameSetting::General().CreativeCamAngle(), CreativeCameraAngleType::AngleAbout45);
    EXPECT_FALSE(GameSetting::IsLoaded());
    EXPECT_FALSE(GameSetting::GeneralProd().IsCreative()); // the slot is still empty
    // The creative switch already picks the (still empty) creative slot.
    EXPECT_EQ(&GameSetting::Character(), &GameSetting::CharacterCreative());

    ASSERT_LOADS_CLEANLY();
    // From the load on, General() hands out the slot itself. Before it, the two calls disagreed:
    // General() read true from the asset while GeneralProd() still answered false.
    EXPECT_EQ(&GameSetting::General(), &GameSetting::GeneralProd());
}

TEST_F(SettingsTest, BiomeLookUpFallsBackToTheFirstEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries; // biome, fog colour
        Biome target;
        const char* expectedFog;
    };
    const Case cases[] = {
        {"match in second place", {{"Buildings", "#110000"}, {"Buildings2", "#220000"}}, Biome::Buildings2, "#220000"},
        {"match after another biome", {{"Buildings2", "#220000"}, {"Buildings", "#110000"}}, Biome::Buildings, "#110000"},
        {"no match: first entry", {{"Buildings", "#110000"}}, Biome::Buildings2, "#110000"},
        {"two matches: the first", {{"Buildings2", "#220000"}, {"Buildings2", "#330000"}}, Biome::Buildings2, "#220000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEdited("BiomeSetting", [&](json& j) {
            // A full copy of a shipped entry, so the entries built from it have every required
            // field. It has to be taken before the list is emptied on the next line.
            const json model = j["_biomes"][0];
            j["_biomes"] = json::array();
            for (const auto& [biome, fog] : c.entries) {
                json entry = model;
                entry["_biome"] = biome;
                entry["_fogColor"] = fog;
                j["_biomes"].push_back(entry);
            }
        });
        ASSERT_LOADS_CLEANLY();
        // The fog colour tells which entry was chosen, even between two entries of the same biome:
        // of #220000 and #330000 for Buildings2, the first must win.
        EXPECT_EQ(GameSetting::Biome().GetInfo(c.target).FogColor(), *Color::Parse(c.expectedFog));
    }
}

TEST_F(SettingsTest, UpgradeLookUpFallsBackToTheFirstEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> entries; // upgrade type, first price
        UpgradeType target;
        int expectedPrice;
    };
    const Case cases[] = {
        {"match in second place", {{"DefaultWeight", 10}, {"HorizontalMoveSpeed", 20}}, UpgradeType::HorizontalMoveSpeed, 20},
        {"no match: first entry", {{"HorizontalMoveSpeed", 20}}, UpgradeType::DefaultWeight, 20},
        {"two matches: the first", {{"DefaultWeight", 10}, {"DefaultWeight", 30}}, UpgradeType::DefaultWeight, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEdited("IncrementalsSetting", [&](json& j) {
            const json model = j["_info"][0];
            j["_info"] = json::array();
            for (const auto& [type, price] : c.entries) {
                json entry = model;
                entry["_upgradeType"] = type;
                // The first price marks the entry, as the fog colour does in the biome test.
                entry["_upgradeCosts"] = json::array({price, price + 1});
                // The effect list must be empty or have one step per price. Left as shipped, it
                // could clash with the two prices set here and fail the load.
                entry["_effectPerLevel"] = json::array();
                j["_info"].push_back(entry);
            }
        });
        ASSERT_LOADS_CLEANLY();
        EXPECT_EQ(GameSetting::Incrementals().GetInfo(c.target).UpgradeCosts().front(), c.expectedPrice);
    }
}

TEST_F(SettingsTest, UpgradeEffectSumsTheStepsUpToTheLevel) {
    WriteEdited("IncrementalsSetting", [](json& j) {
        j["_info"][0]["_upgradeCosts"] = json::array({10, 20, 30});
        j["_info"][0]["_effectPerLevel"] = json::array({2, 3, 5});
        j["_info"][1]["_upgradeCosts"] = json::array({10, 20});
        j["_info"][1]["_effectPerLevel"] = json::array();
    });
    ASSERT_LOADS_CLEANLY();
    const UpgradeInfo& weight = GameSetting::Incrementals().GetInfo(UpgradeType::DefaultWeight);
    const UpgradeInfo& steering = GameSetting::Incrementals().GetInfo(UpgradeType::HorizontalMoveSpeed);
    // Level 1 is the starting level and has no effect; level n adds up the first n - 1 steps.
    // Level 3 gives 2 + 3 = 5 and level 4 gives 2 + 3 + 5 = 10. Level 99 stays at 10 because no
    // steps are left, and levels below 1 give 0 instead of reading before the list.
    const std::pair<int, float> cases[] = {{-2, 0.0f}, {0, 0.0f}, {1, 0.0f}, {2, 2.0f}, {3, 5.0f}, {4, 10.0f}, {99, 10.0f}};
    for (const auto& [level, effect] : cases) {
        EXPECT_FLOAT_EQ(weight.EffectAtLevel(level), effect) << "level " << level;
        EXPECT_FLOAT_EQ(steering.EffectAtLevel(level), 0.0f) << "an empty list acts on nothing, level " << level;
    }
}

TEST_F(SettingsTest, SkinListsAndPricesByTypeAndRarity) {
    struct Case {
        SkinType type;
        SkinRarity rarity;
        const char* list;
        std::size_t count;
        const char* cost;
    };
    // The six counts all differ, so a look-up that mixes up two lists returns a wrong size. The
    // costs repeat because a price depends on the rarity alone, not on the skin type.
    const Case cases[] = {
        {SkinType::Char, SkinRarity::Common, "_charSkinsCommon", 1, "_unlockCostCommon"},
        {SkinType::Char, SkinRarity::Rare, "_charSkinsRare", 2, "_unlockCostRare"},
        {SkinType::Char, SkinRarity::Epic, "_charSkinsEpic", 3, "_unlockCostEpic"},
        {SkinType::Barbell, SkinRarity::Common, "_barbellSkinsCommon", 4, "_unlockCostCommon"},
        {SkinType::Barbell, SkinRarity::Rare, "_barbellSkinsRare", 5, "_unlockCostRare"},
        {SkinType::Barbell, SkinRarity::Epic, "_barbellSkinsEpic", 6, "_unlockCostEpic"},
    };
    WriteEdited("SkinSetting", [&](json& j) {
        for (const Case& c : cases) {
            j[c.list] = json::array();
            // Each image is named after its position, which lets the check below see that the
            // order is kept: index 2 must be "Skin2".
            for (std::size_t i = 0; i < c.count; ++i) j[c.list].push_back({{"_squareImage", "Skin" + std::to_string(i)}, {"_look", json::array()}});
        }
        j["_unlockCostCommon"] = 100;
        j["_unlockCostRare"] = 200;
        j["_unlockCostEpic"] = 300;
        // These are positions in _barbellSkinsCommon, which has four entries here, so 3 is the
        // highest one that loads. The order 3, 0 must come back unsorted.
        j["_giftCommonBarbellSkinPriority"] = json::array({3, 0});
    });
    ASSERT_LOADS_CLEANLY();
    const SkinSetting& skins = GameSetting::Skin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(skins.Skins(c.type, c.rarity).size(), c.count);
        // Turns the enum value into the price: Common is 0 and gives 100, Rare 200, Epic 300. This
        // holds only while the enum keeps that order.
        EXPECT_EQ(skins.UnlockCost(c.rarity), 100 * (static_cast<int>(c.rarity) + 1));
    }
    EXPECT_EQ(skins.CharSkinsEpic()[2].SquareImage().name, "Skin2");
    EXPECT_EQ(skins.GiftCommonBarbellSkinPriority(), (std::vector<std::int32_t>{3, 0}));
}

TEST_F(SettingsTest, RandomCountryIsAlwaysOneOfTheList) {
    ASSERT_LOADS_CLEANLY();
    const CountrySetting& countries = GameSetting::Country();
    // The fixed seed makes the draws repeatable, so the test cannot fail by chance on one run and
    // pass on the next.
    Random::Seed(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 500; ++i) drawn.insert(countries.GetRandomInfo().Name());
    std::set<std::string> all;
    for (const CountryInfo& info : countries.Countries()) all.insert(info.Name());
    // Equal sets show two things: no draw gave a name from outside the list, and each name came up
    // at least once. A much longer country list would need more than 500 draws.
    EXPECT_EQ(drawn, all);
}

TEST_F(SettingsTest, EmptySlotsAnswerDefaultsWithoutCrashing) {
    // Nothing loaded (a refused start): look-ups into empty lists must still be safe.
    EXPECT_EQ(GameSetting::Biome().GetInfo(Biome::Buildings2).Biome(), Biome::Buildings);
    // With no first entry to fall back to, the look-up answers with an empty entry, so callers get
    // a valid reference but must expect empty lists in it.
    EXPECT_TRUE(GameSetting::Incrementals().GetInfo(UpgradeType::HorizontalMoveSpeed).UpgradeCosts().empty());
    EXPECT_TRUE(GameSetting::Country().GetRandomInfo().Name().empty());
    // Without a store the load has to report one fault and return, not follow the null pointers.
    GameSetting::UseStore(nullptr, nullptr);
    const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("no asset store"), std::string::npos);
    EXPECT_FALSE(GameSetting::IsLoaded());
}

// One edit to one shipped asset and the fault it must cause. An edit may break only a single rule,
// because the test accepts exactly one fault; where two fields depend on each other, both are set.
struct BrokenCase {
    const char* asset;
    std::function<void(json&)> edit;
    const char* path;     ///< JSON path the message names
    const char* expected; ///< fragment of what the message says was expected
};

// Several edits rely on the shape of the shipped assets: a second biome entry, a third price in
// the second upgrade, a fifth effect step in the first, and exactly four common barbell skins,
// which is where "0 to 3" comes from. When those assets change, the indexes and texts here may
// have to follow. Unknown fields are faults just like missing ones, so a misspelt key cannot go
// unnoticed.
const BrokenCase kBrokenCases[] = {
    {"CharacterSetting", [](json& j) { j["_stackValueMax"] = 0; }, "$._stackValueMax", "expected at least 1, got 0"},
    {"CharacterSettingCreative", [](json& j) { j["_stackValueMax"] = -3; }, "$._stackValueMax", "at least 1"},
    {"CharacterSetting", [](json& j) { j["_stackValueMax"] = 10; j["_defaultStackCount"] = 11; },
     "$._defaultStackCount", "expected 0 to _stackValueMax (10), got 11"},
    {"CharacterSetting", [](json& j) { j["_defaultStackCount"] = -1; }, "$._defaultStackCount", "got -1"},
    {"CharacterSetting", [](json& j) { j["_hMoveDisLimitOnGround"] = -2.5; }, "$._hMoveDisLimitOnGround",
     "at least 0, got -2.5"},
    {"CharacterSetting", [](json& j) { j["_charRotSpeedYOnDiveEndGame"] = -1; }, "$._charRotSpeedYOnDiveEndGame", "at least 0"},
    {"CharacterSetting", [](json& j) { j["_moveThrustOnGround"] = "fast"; }, "$._moveThrustOnGround", "expected a number"},
    {"CharacterSetting", [](json& j) { j["_stackValueMax"] = 2.5; }, "$._stackValueMax", "expected a whole number"},
    {"CharacterSetting", [](json& j) { j.erase("_stackValueMax"); }, "$._stackValueMax", "missing"},
    {"CharacterSetting", [](json& j) { j["_stackValueMin"] = 1; }, "$._stackValueMin", "no field '_stackValueMin'"},
    {"BiomeSetting", [](json& j) { j["_biomeChangeInterval"] = 0; }, "$._biomeChangeInterval", "expected at least 1, got 0"},
    {"BiomeSetting", [](json& j) { j["_biomeOrder"] = json::array(); }, "$._biomeOrder", "at least one biome"},
    {"BiomeSetting", [](json& j) { j["_biomes"] = json::array(); }, "$._biomes", "at least one biome entry"},
    {"BiomeSetting", [](json& j) { j["_biomeOrder"][1] = "Desert"; }, "$._biomeOrder[1]", "one of \"Buildings\""},
    {"BiomeSetting", [](json& j) { j["_biomes"][1]["_fogColor"] = 12; }, "$._biomes[1]._fogColor", "expected"},
    {"BiomeSetting", [](json& j) { j["_biomes"][0].erase("_skyBoxMat"); }, "$._biomes[0]._skyBoxMat", "missing"},
    {"IncrementalsSetting", [](json& j) { j["_info"] = json::array(); }, "$._info", "at least one upgrade entry"},
    {"IncrementalsSetting", [](json& j) { j["_info"][1]["_upgradeCosts"][2] = -5; }, "$._info[1]._upgradeCosts[2]",
     "expected a price of at least 0, got -5"},
    {"IncrementalsSetting", [](json& j) { j["_info"][0]["_upgradeType"] = 2; }, "$._info[0]._upgradeType", "one of"},
    {"IncrementalsSetting", [](json& j) { j["_info"][1]["_effectPerLevel"] = json::array({0.1}); }, "$._info[1]._effectPerLevel",
     "one entry per price"},
    {"IncrementalsSetting", [](json& j) { j["_info"][0]["_effectPerLevel"][4] = -1; }, "$._info[0]._effectPerLevel[4]",
     "at least 0"},
    {"IncrementalsSetting", [](json& j) { j["_info"][0].erase("_effectPerLevel"); }, "$._info[0]._effectPerLevel", "missing"},
    {"LevelSetting", [](json& j) { j["_tutorialLevels"][0] = "Tutorial1"; }, "$._tutorialLevels[0]", "template reference"},
    {"LevelSetting", [](json& j) { j["_tutorialLevels"][1] = "@Nope"; }, "$._tutorialLevels[1]", "no template named 'Nope'"},
    {"CharacterSetting", [](json& j) { j["_moveThrustOnGround"] = 0; }, "$._moveThrustOnGround", "expected a speed above 0"},
    {"CharacterSettingCreative", [](json& j) { j["_moveThrustOnLoseField"] = -2; }, "$._moveThrustOnLoseField",
     "expected a speed above 0, got -2"},
    {"LevelSettingCreative", [](json& j) { j["_tutorialLevels"] = json::array({nullptr}); }, "$._tutorialLevels[0]",
     "expected a template reference"},
    {"SkinSetting", [](json& j) { j["_unlockCostRare"] = -1; }, "$._unlockCostRare", "at least 0, got -1"},
    {"SkinSetting", [](json& j) { j["_charSkinsCommon"] = json::array(); }, "$._charSkinsCommon", "at least one skin"},
    {"SkinSetting", [](json& j) { j["_barbellSkinsCommon"] = json::array(); }, "$._barbellSkinsCommon", "at least one skin"},
    {"SkinSetting", [](json& j) { j["_giftCommonBarbellSkinPriority"] = json::array({0, 4}); },
     "$._giftCommonBarbellSkinPriority[1]", "expected a position in _barbellSkinsCommon (0 to 3), got 4"},
    {"GeneralSetting", [](json& j) { j["_creativeCamAngle"] = 7; }, "$._creativeCamAngle", "one of \"Front\""},
    {"GeneralSetting", [](json& j) { j["_isCreative"] = 1; }, "$._isCreative", "expected true or false"},
    {"CountrySetting", [](json& j) { j["_countries"][0]["_playerBotInfo"][1]["_sex"] = "Robot"; },
     "$._countries[0]._playerBotInfo[1]._sex", "one of \"Man\""},
    {"CountrySetting", [](json& j) { j = json::array(); }, "$", "expected an object"},
};

TEST_F(SettingsTest, BrokenAssetIsALoadErrorNamingFileKeyAndExpectation) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(std::string(c.asset) + " " + c.path);
        // Removes the broken asset of the previous case. It would otherwise still lie over the
        // shipped one and add a second fault.
        fs::remove_all(overlay / "settings");
        fs::create_directories(overlay / "settings");
        WriteEdited(c.asset, c.edit);

        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        const std::string& line = faults[0];
        // A message reads file, JSON path, expectation, separated by colons. Matching the closing
        // ": " as well keeps "$._biomes" from being satisfied by "$._biomes[1]".
        EXPECT_NE(line.find(std::string("settings/") + c.asset + ".json: " + c.path + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        // One faulty asset out of the whole catalogue is enough to leave it not loaded.
        EXPECT_FALSE(GameSetting::IsLoaded());
    }
}

TEST_F(SettingsTest, HostileTextIsOneShortFaultAndNeverACrash) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // A parser that calls itself once per bracket could run out of stack on this text, so it has
    // to be refused at the limit of 256 levels, long before the innermost list.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 1e400 is beyond the largest double, about 1.8e308. The 200 brackets of the last case stay
    // under the 256-level limit on purpose: that text parses and is refused only at the field,
    // which expects a number. The unfinished text fails in the parser, while its closed twin, just
    // as long, reaches the field check.
    const Case cases[] = {
        {"a number past a double", R"({"_stackValueMax": 1e400})", "invalid JSON: number overflow"},
        {"nesting 100000 deep", "{\"_stackValueMax\": " + deep + "}", "nested deeper than 256 levels"},
        {"a megabyte-long text where a number belongs", "{\"_stackValueMax\": \"" + std::string(1 << 20, 'x') + "\"}",
         "$._stackValueMax: expected"},
        {"a megabyte-long unfinished text", "{\"_stackValueMax\": \"" + std::string(1 << 20, 'x'), "invalid JSON"},
        {"a deep list where a number belongs", "{\"_stackValueMax\": " + std::string(200, '[') + std::string(200, ']') + "}",
         "$._stackValueMax: expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(overlay / "settings");
        fs::create_directories(overlay / "settings");
        WriteText("CharacterSetting", c.text);
        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        ASSERT_FALSE(faults.empty());
        // Only the first fault is matched, since these texts replace the whole asset and the
        // fields they leave out may be reported too.
        EXPECT_NE(faults[0].find("settings/CharacterSetting.json"), std::string::npos) << faults[0].substr(0, 300);
        EXPECT_NE(faults[0].find(c.expected), std::string::npos) << faults[0].substr(0, 300);
        // The limit applies to every line, so no message may quote a megabyte-long value in full.
        for (const std::string& line : faults) EXPECT_LT(line.size(), 400u) << line.substr(0, 300);
    }
}

TEST_F(SettingsTest, EveryBrokenAssetIsReportedInOneLoad) {
    WriteText("LevelSetting", R"({"_tutorialLevels": [)"); // cut short
    WriteEdited("BiomeSetting", [](json& j) { j["_biomeChangeInterval"] = 0; });

    const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    // The faults come in the order the assets are loaded, with levels before biomes, and not
    // alphabetically. A different load order would swap these two indexes.
    EXPECT_NE(faults[0].find("settings/LevelSetting.json: invalid JSON"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("settings/BiomeSetting.json: $._biomeChangeInterval"), std::string::npos) << faults[1];
    // The sound assets are still read; the broken ones leave their slots empty.
    EXPECT_EQ(GameSetting::CharacterProd().StackValueMax(), ReadShipped("CharacterSetting")["_stackValueMax"].get<int>());
    EXPECT_TRUE(GameSetting::LevelProd().TutorialLevels().empty());
    // The edited file still had a sound _biomes list and only the interval was wrong. The list is
    // empty all the same, so a faulty asset never leaves a half-filled slot.
    EXPECT_TRUE(GameSetting::BiomeProd().Biomes().empty());
}

TEST_F(SettingsTest, ValidateCommandReportsTheSameFault) {
    WriteEdited("CharacterSetting", [](json& j) { j["_stackValueMax"] = 0; });
    // The validator gets the registry and the folders directly and needs no loaded catalogue, yet
    // it must word the fault exactly as LoadSettings does.
    const std::string faults = Joined(AssetValidator::Run(registry, *folders));
    EXPECT_NE(faults.find("settings/CharacterSetting.json: $._stackValueMax: expected at least 1"), std::string::npos)
        << faults;
}

} // namespace
} // namespace encore
