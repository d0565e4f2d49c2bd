/*
 * Pins down how the player record and the debug presets turn into JSON and back. Writing puts the
 * fields under their own names; reading is tolerant, so a faulty value costs its own field, list
 * entry or preset while the rest is kept, and the loss is reported in a fault list the caller may
 * pass. The tests work on plain values without any store, and start a runtime only where log lines
 * are checked.
 */
#include "game/config/PresetSaveData.h"
#include "game/config/SaveData.h"
#include "tests/support/TestRuntime.h"

#include "engine/scene/BuildInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace encore {
namespace {

using nlohmann::json;

TEST(SaveData, NewRecordHasTheFirstLaunchDefaults) {
    const SaveData d;
    EXPECT_EQ(d.ClearCount, 0);
    // Loading accepts -1 here too, and it is the lower bound of this field: a stored -9 is read as
    // -1.
    EXPECT_EQ(d.PickedLevelIndex, -1);
    EXPECT_EQ(d.StoredCoin, 0);
    EXPECT_EQ(d.UnlockedCommonCharSkins, std::vector<int>{0});
    EXPECT_EQ(d.UnlockedCommonBarbellSkins, std::vector<int>{0});
    EXPECT_TRUE(d.UnlockedRareCharSkins.empty() && d.UnlockedEpicBarbellSkins.empty());
    EXPECT_EQ(d.CurrentLevelOfDefaultWeight, 1);
    EXPECT_EQ(d.CurrentLevelOfHorizontalMoveSpeed, 1);
    EXPECT_TRUE(d.HapticEnabled && d.SoundsEnabled && d.ShouldTrackLevelStart);
    EXPECT_EQ(d.PlayerName, "Player");
    EXPECT_EQ(d.CurrentRank, 15894);
    EXPECT_EQ(d.CurrentBarbellSkinRarity, SkinRarity::Common);
}

TEST(SaveData, StoresEveryFieldUnderItsOwnName) {
    const json stored = SaveData{}.ToJson();
    const char* names[] = {"ClearCount", "NextLevelIndex", "PickedLevelIndex", "CurrentLevelName",
                           "CurrentCharSkinRarity", "CurrentCharSkinIndex", "CurrentGuitarSkinIndex",
                           "UnlockedCommonCharSkins", "UnlockedRareCharSkins", "UnlockedEpicCharSkins",
                           "CurrentBarbellSkinRarity", "CurrentBarbellSkinIndex", "UnlockedCommonBarbellSkins",
                           "UnlockedRareBarbellSkins", "UnlockedEpicBarbellSkins", "CurrentSkinGiftProgress",
                           "NextBarbellSkinIndexInGiftProgress", "NextBarbellSkinRarityInGiftProgress",
                           "CurrentLevelOfDefaultWeight", "CurrentLevelOfHorizontalMoveSpeed", "HapticEnabled",
                           "SoundsEnabled", "StoredCoin", "PlayerName", "ShouldTrackLevelStart", "TotalScore",
                           "CurrentRank", "Language"};
    // Equal counts together with the look-ups below rule out a member that is not in the list, so
    // a new stored field has to be added to `names` as well.
    EXPECT_EQ(stored.size(), std::size(names));
    for (const char* name : names) EXPECT_TRUE(stored.contains(name)) << name;
    // The rarity is written as a word, which keeps stored records independent of the enum's
    // numbers. Reading accepts a number too, as a later test shows with 1 for Rare.
    EXPECT_EQ(stored["CurrentCharSkinRarity"], "Common");
}

TEST(SaveData, RoundTripsAChangedRecordAndKeepsUnknownMembers) {
    SaveData d;
    d.IncrementClearCount();
    d.StoredCoin = 345;
    d.UnlockedRareCharSkins = {2, 5};
    d.CurrentBarbellSkinRarity = SkinRarity::Epic;
    d.PlayerName = "Zoë";
    d.HapticEnabled = false;
    json stored = d.ToJson();
    // A member this build has no field for is not an error: it must pass through without a fault.
    stored["AddedByANewerBuild"] = {{"x", 1}};

    std::vector<std::string> faults;
    const SaveData back = SaveData::FromJson(stored, &faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(back.ClearCount, 1);
    EXPECT_EQ(back.StoredCoin, 345);
    EXPECT_EQ(back.UnlockedRareCharSkins, (std::vector<int>{2, 5}));
    EXPECT_EQ(back.CurrentBarbellSkinRarity, SkinRarity::Epic);
    EXPECT_EQ(back.PlayerName, "Zoë");
    EXPECT_FALSE(back.HapticEnabled);
    EXPECT_EQ(back.ToJson(), stored); // the unknown member is written back
}

TEST(SaveData, FaultyFieldsKeepTheirDefaultsAndTheRestIsRead) {
    struct Case {
        const char* field;
        json value;
        const char* fault;
    };
    const Case cases[] = {
        {"StoredCoin", "lots", "\"StoredCoin\": expected a whole number"},
        {"StoredCoin", 1.5, "\"StoredCoin\": expected a whole number"},
        {"HapticEnabled", 1, "\"HapticEnabled\": expected true or false"},
        {"PlayerName", nullptr, "\"PlayerName\": expected a text"},
        {"CurrentCharSkinRarity", "Legendary", "\"CurrentCharSkinRarity\": expected \"Common\", \"Rare\" or \"Epic\""},
        {"CurrentCharSkinRarity", 7, "\"CurrentCharSkinRarity\": expected"},
        {"UnlockedRareCharSkins", "2,5", "\"UnlockedRareCharSkins\": expected a list"},
    };
    const SaveData defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The sound ClearCount beside the faulty field shows that reading goes on after a fault.
        json stored = {{"ClearCount", 4}, {c.field, c.value}};
        std::vector<std::string> faults;
        const SaveData d = SaveData::FromJson(stored, &faults);
        // Stops the test when the count is wrong, because the next line indexes the first fault.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        EXPECT_EQ(d.ClearCount, 4);
        SaveData expected = defaults;
        expected.ClearCount = 4;
        EXPECT_EQ(d, expected);
    }
    // A list keeps its good entries; an integer-valued float and a rarity index are accepted.
    std::vector<std::string> faults;
    const SaveData d = SaveData::FromJson(
        {{"UnlockedCommonCharSkins", {0, "x", 3, 2.0}}, {"StoredCoin", 10.0}, {"CurrentCharSkinRarity", 1}}, &faults);
    // Entry 1 is dropped and the later ones move up, with 2.0 read as 2, so {0, "x", 3, 2.0}
    // becomes {0, 3, 2}. The fault still names position 1 of the stored list.
    EXPECT_EQ(d.UnlockedCommonCharSkins, (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(d.StoredCoin, 10);
    EXPECT_EQ(d.CurrentCharSkinRarity, SkinRarity::Rare);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"UnlockedCommonCharSkins[1]\""), std::string::npos);
}

TEST(SaveData, NumbersOutsideTheirFieldAreClampedAndReported) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* field;
        json value;
        json loaded; // the field as read back
    };
    // 2147483648 is one past the largest int, and 18446744073709551615 is the largest unsigned
    // 64-bit number, which would become -1 if it were converted to a signed type before the range
    // check. The lower bound depends on the field: 0 for coins, the clear count and the skin
    // index, 1 for the two upgrade levels, -1 for the picked level. Lists drop negative entries
    // instead of clamping them, so {-1, 2, -7} leaves {2}.
    const Case cases[] = {
        {"StoredCoin", 2147483648LL, kMax},
        {"StoredCoin", 1e12, kMax},
        {"StoredCoin", -5, 0},
        {"ClearCount", -1, 0},
        {"ClearCount", json::parse("18446744073709551615"), kMax},
        {"CurrentLevelOfDefaultWeight", -2147483648LL, 1},
        {"CurrentLevelOfHorizontalMoveSpeed", 0, 1},
        {"CurrentCharSkinIndex", -3, 0},
        {"PickedLevelIndex", -9, -1},
        {"UnlockedRareCharSkins", {-1, 2, -7}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        std::vector<std::string> faults;
        const SaveData d = SaveData::FromJson({{c.field, c.value}}, &faults);
        // Going through ToJson lets one table look up number and list fields alike by their name.
        EXPECT_EQ(d.ToJson()[c.field], c.loaded);
        // The list case has two entries out of range but still gives a single fault, named after
        // the list without an index, unlike the entry of a wrong type in the test above.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(std::string("\"") + c.field + "\": expected"), std::string::npos) << faults[0];
    }
    // Stored-only fields take any int without a fault.
    std::vector<std::string> faults;
    EXPECT_EQ(SaveData::FromJson({{"TotalScore", -40}}, &faults).TotalScore, -40);
    EXPECT_TRUE(faults.empty());
}

TEST(SaveData, ClearCountAndLevelNumberHoldAtTheLargestInt) {
    SaveData d;
    d.ClearCount = std::numeric_limits<int>::max() - 1;
    // The level number is the clear count plus one, so max - 1 is the last count for which the sum
    // still fits.
    EXPECT_EQ(d.LevelNumber(), std::numeric_limits<int>::max());
    d.IncrementClearCount();
    // The first increment reaches the largest int and the second must stay there, since signed
    // overflow is undefined behaviour. LevelNumber() stops at the same value instead of adding one
    // more.
    d.IncrementClearCount();
    EXPECT_EQ(d.ClearCount, std::numeric_limits<int>::max());
    EXPECT_EQ(d.LevelNumber(), std::numeric_limits<int>::max());
}

TEST(PresetSaveData, AddReplacesByNameAndLogsTheCount) {
    test::TestRuntime t;
    BuildInfo::OverrideDebugBuild(true);
    PresetSaveData presets;
    EXPECT_EQ(presets.CurrentPresetName, "Default");
    EXPECT_TRUE(presets.DebugSettingPresets.empty());

    DebugSettings a;
    a.ShowAllUI = true;
    a.PlayingCamFOV = 50.0f;
    presets.AddDebugPreset("Default", a);
    presets.AddDebugPreset("Wide", a);
    a.PlayingCamFOV = 70.0f;
    // Adding "Wide" again replaces its 50 with 70 and leaves two presets, not three.
    presets.AddDebugPreset("Wide", a);
    EXPECT_EQ(presets.DebugSettingPresets.size(), 2u);
    EXPECT_EQ(presets.GetDebugPreset("Wide").PlayingCamFOV, 70.0f);
    ASSERT_GE(t.logs.size(), 3u);
    // The three calls log the counts 1, 2 and 2. Counting back from the end keeps the check
    // independent of lines logged earlier, for example while the runtime starts.
    EXPECT_NE(t.logs[t.logs.size() - 1].find("Preset Added. Count->2"), std::string::npos);
    EXPECT_NE(t.logs[t.logs.size() - 3].find("Preset Added. Count->1"), std::string::npos);
}

TEST(PresetSaveData, DeleteOfAMissingNameChangesNothingAndFetchedPresetsAreCopies) {
    PresetSaveData presets;
    DebugSettings s;
    s.EnableFog = true;
    presets.AddDebugPreset("Foggy", s);
    const PresetSaveData before = presets;
    presets.DeleteDebugPreset("NotThere");
    EXPECT_EQ(presets, before);

    // Editing what GetDebugPreset returns does not reach the stored preset; to change one, a
    // caller has to add it again under the same name.
    DebugSettings fetched = presets.GetDebugPreset("Foggy");
    fetched.EnableFog = false;
    EXPECT_FALSE(fetched.EnableFog);
    EXPECT_TRUE(presets.GetDebugPreset("Foggy").EnableFog);
    presets.DeleteDebugPreset("Foggy");
    EXPECT_TRUE(presets.DebugSettingPresets.empty());
    // An absent name gives the empty record instead of failing.
    EXPECT_EQ(presets.GetDebugPreset("Foggy"), DebugSettings{});
}

TEST(PresetSaveData, RoundTripsAndDropsOnlyTheBrokenPreset) {
    PresetSaveData presets;
    DebugSettings s;
    s.SkyBoxTopColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    s.PlayingCamRotX = 32.5f;
    s.ShowCoinPick = true;
    presets.AddDebugPreset("Sky", s);
    presets.CurrentPresetName = "Sky";
    json stored = presets.ToJson();
    EXPECT_EQ(PresetSaveData::FromJson(stored), presets);

    stored["DebugSettingPresets"]["Broken"] = 12;
    // Only the colour is faulty, so "Sky" survives with the default FogColor. That is also the
    // value `s` had, because the test never set it, and so the result equals `presets` once
    // "Broken" is dropped.
    stored["DebugSettingPresets"]["Sky"]["FogColor"] = "grey";
    std::vector<std::string> faults;
    const PresetSaveData back = PresetSaveData::FromJson(stored, &faults);
    EXPECT_EQ(back, presets);
    ASSERT_EQ(faults.size(), 2u);
    // "Broken" comes before "Sky" because nlohmann's json objects keep their keys sorted, not in
    // the order they were added.
    EXPECT_NE(faults[0].find("DebugSettingPresets.Broken"), std::string::npos);
    EXPECT_NE(faults[1].find("DebugSettingPresets.Sky.FogColor"), std::string::npos);
}

} // namespace
} // namespace encore
