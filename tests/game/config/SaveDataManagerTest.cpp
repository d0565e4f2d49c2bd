/*
 * Checks when the save manager loads, writes, deletes and sets aside its records, using a
 * recording store in memory. Each test builds a Fixture, plants stored records if it needs them,
 * and only then creates the manager, because creation is what triggers the load. The test then
 * edits the data through the references the manager hands out and runs frames, sends application
 * events or calls the manager directly. Results are judged from the manager's data, the store's
 * operation counts and records, and the log lines.
 */
#include "game/config/SaveDataManager.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/scene/BuildInfo.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>

namespace encore {
namespace {

using nlohmann::json;
using Op = KeyValueStoreRecording::Operation;

// A runtime whose save store lives in memory; the manager is created on demand, like the
// launch scene does.
struct Fixture {
    test::TestRuntime t;
    KeyValueStoreRecording* store = nullptr;

    // The recording store goes in before any manager exists, so even the load done during creation
    // is counted.
    Fixture() {
        BuildInfo::OverrideDebugBuild(true);
        store = &test::InstallRecording<KeyValueStoreRecording>(t.runtime.GetService<KeyValueStore>());
    }
    SaveDataManager& Create() { return t.scene().CreateNode("SaveDataManager").AddComponent<SaveDataManager>(); }
    // Counts writes under the "SaveData" key only, so preset saves never change this number.
    int Writes() const { return store->Count(Op::Write, "SaveData"); }
    // Throws if nothing is stored under the key, so call it only after a write is expected.
    json Stored() const { return store->records.at("SaveData"); }
    // Matches any part of a log line, so text around the message does not matter.
    bool Logged(const std::string& text) const {
        for (const std::string& line : t.logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(SaveDataManager, FirstLaunchGivesTheDefaultRecordAndWritesNothing) {
    Fixture f;
    SaveDataManager& m = f.Create();
    EXPECT_EQ(m.Data(), SaveData{});
    EXPECT_EQ(m.PresetData(), PresetSaveData{});
    EXPECT_TRUE(f.Logged("SaveDataManager: Load Data"));
    EXPECT_TRUE(f.Logged("SaveDataManager: Load Preset Data"));
    // Having no stored record does not count as a change: the defaults stay in memory only.
    f.t.Frames(3);
    EXPECT_EQ(f.Writes(), 0);
    EXPECT_EQ(SaveDataManager::Instance(), &m);
}

TEST(SaveDataManager, CreationLoadsTheStoredRecordAndPresets) {
    Fixture f;
    SaveData stored;
    stored.ClearCount = 6;
    stored.StoredCoin = 900;
    f.store->records["SaveData"] = stored.ToJson();
    PresetSaveData presets;
    presets.AddDebugPreset("Default", DebugSettings{});
    presets.CurrentPresetName = "Default";
    f.store->records["PresetSaveData"] = presets.ToJson();

    SaveDataManager& m = f.Create();
    EXPECT_EQ(m.Data(), stored);
    EXPECT_EQ(m.PresetData(), presets);
}

TEST(SaveDataManager, PauseAndQuitSaveResumeDoesNot) {
    Fixture f;
    SaveDataManager& m = f.Create();
    m.Data().StoredCoin = 40; // a payout in the middle of a run...
    // No frame runs after the payout, so this write comes from the pause itself and not from the
    // end-of-frame check.
    f.t.runtime.SendApplicationPause(true); // ...then the player leaves the game
    EXPECT_EQ(f.Writes(), 1);
    EXPECT_EQ(f.Stored()["StoredCoin"], 40);
    f.t.runtime.SendApplicationPause(false);
    EXPECT_EQ(f.Writes(), 1);
    // Quitting writes again although nothing changed since the pause, which takes the count from 1
    // to 2.
    f.t.runtime.SendApplicationQuit();
    EXPECT_EQ(f.Writes(), 2);
    EXPECT_TRUE(f.Logged("SaveDataManager: Save Data"));
}

TEST(SaveDataManager, EveryChangeOfTheRecordIsWrittenAtTheEndOfItsFrame) {
    struct Case {
        const char* what;
        std::function<void(SaveData&)> change;
    };
    const Case cases[] = {
        {"coins paid", [](SaveData& d) { d.StoredCoin += 120; }},
        {"coins spent", [](SaveData& d) { d.StoredCoin -= 1; }},
        {"character skin unlocked", [](SaveData& d) { d.UnlockedRareCharSkins.push_back(3); }},
        {"guitar skin unlocked", [](SaveData& d) { d.UnlockedCommonBarbellSkins.push_back(1); }},
        {"weight upgrade", [](SaveData& d) { ++d.CurrentLevelOfDefaultWeight; }},
        {"steering upgrade", [](SaveData& d) { ++d.CurrentLevelOfHorizontalMoveSpeed; }},
        {"level cleared", [](SaveData& d) { d.IncrementClearCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case starts the write count at zero again.
        Fixture f;
        SaveDataManager& m = f.Create();
        // Makes a known first write and gives the spending case coins to take: 10 becomes 9, while
        // the paying case reaches 130.
        m.Data().StoredCoin = 10;
        f.t.Frames(1);
        ASSERT_EQ(f.Writes(), 1);
        // Frame: the change happens; at its end the store holds it.
        c.change(m.Data());
        // One frame must add exactly one write, from 1 to 2, without any call to Save.
        f.t.Frames(1);
        EXPECT_EQ(f.Writes(), 2);
        EXPECT_EQ(SaveData::FromJson(f.Stored()), m.Data());
        // Frames without a change write nothing.
        f.t.Frames(5);
        EXPECT_EQ(f.Writes(), 2);
    }
}

TEST(SaveDataManager, DeleteAllThenLoadReturnsToDefaults) {
    Fixture f;
    SaveDataManager& m = f.Create();
    m.Data().StoredCoin = 77;
    m.Data().ClearCount = 3;
    m.Save();
    m.DeleteAll();
    EXPECT_FALSE(f.store->Contains("SaveData"));
    EXPECT_TRUE(f.Logged("SaveDataManager: Delete Data"));
    // With the key gone, loading replaces the 77 coins and 3 clears in memory with defaults.
    // Deleting alone would leave them there.
    m.Load();
    EXPECT_EQ(m.Data(), SaveData{});
    f.t.Frames(2);
    EXPECT_FALSE(f.store->Contains("SaveData")); // nothing changed since the load
}

TEST(SaveDataManager, DeleteAllAloneKeepsTheRecordInMemoryAndTheNextSaveWritesItBack) {
    Fixture f;
    SaveDataManager& m = f.Create();
    m.Data().StoredCoin = 55;
    m.Save();
    m.DeleteAll();
    EXPECT_EQ(m.Data().StoredCoin, 55);
    // Save writes even though the data is the same as at the previous Save, so the deleted key
    // comes back.
    m.Save();
    EXPECT_EQ(f.Stored()["StoredCoin"], 55);
}

TEST(SaveDataManager, PresetsSaveAndLoadUnderTheirOwnKey) {
    Fixture f;
    SaveDataManager& m = f.Create();
    DebugSettings s;
    // 45 is exact in both float and double, so the equality checks below need no tolerance.
    s.PlayingCamFOV = 45.0f;
    m.PresetData().AddDebugPreset("Close", s);
    m.SavePresetData();
    EXPECT_TRUE(f.Logged("SaveDataManager: Save Preset Data"));
    EXPECT_EQ(f.store->records.at("PresetSaveData")["DebugSettingPresets"]["Close"]["PlayingCamFOV"], 45.0);
    // Empties the presets in memory, so "Close" can only come back from the store.
    m.PresetData() = PresetSaveData{};
    m.LoadPresetData();
    EXPECT_EQ(m.PresetData().GetDebugPreset("Close").PlayingCamFOV, 45.0f);
    EXPECT_FALSE(f.store->Contains("SaveData")); // the player record was not touched
}

TEST(SaveDataManager, AStoredRecordOfTheWrongShapeGivesDefaultsAndFaultyFieldsAreReported) {
    {
        Fixture f;
        // An array is not a record with named fields, so the whole of it is dropped in favour of
        // defaults.
        f.store->records["SaveData"] = json::array({1, 2});
        EXPECT_EQ(f.Create().Data(), SaveData{});
    }
    Fixture g;
    // Faults are handled field by field: the text in StoredCoin falls back to 0, while ClearCount
    // keeps its stored 2.
    g.store->records["SaveData"] = {{"StoredCoin", "many"}, {"ClearCount", 2}};
    SaveDataManager& m = g.Create();
    EXPECT_EQ(m.Data().ClearCount, 2);
    EXPECT_EQ(m.Data().StoredCoin, 0);
    EXPECT_TRUE(g.Logged("stored SaveData: \"StoredCoin\": expected a whole number"));
    // The faulty record is kept aside before anything can overwrite it; a clean one is not.
    EXPECT_EQ(g.store->Count(Op::KeepAside, "SaveData"), 1);
    Fixture h;
    h.store->records["SaveData"] = {{"StoredCoin", 5}};
    h.Create();
    EXPECT_EQ(h.store->Count(Op::KeepAside, "SaveData"), 0);
}

TEST(SaveDataManager, ASecondManagerIsADuplicateAndDestroysItself) {
    Fixture f;
    SaveDataManager& first = f.Create();
    SaveDataManager& second = f.Create();
    EXPECT_FALSE(first.IsDestroyed());
    // No frame has run since creation, so the duplicate must already be marked destroyed by the
    // time Create returns.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(SaveDataManager::Instance(), &first);
    // The single read belongs to the first manager; the duplicate gives up before loading
    // anything.
    EXPECT_EQ(f.store->Count(Op::Read, "SaveData"), 1);
}

} // namespace
} // namespace encore
