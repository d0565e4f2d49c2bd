// Settings records: read by asset name with every key required, limits checks reported like
// type faults, broken files logged once, and the overlay replacing one record.
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/SettingsStore.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore::test {
namespace {

// The fields cover plain numbers, a list of enum values and a list of nested records, so the cases
// below can provoke faults at the top level as well as inside an array element.
struct SpeedSetting {
    int _stackValueMax = 0;
    float _moveThrust = 0.0f;
    std::vector<Mood> _moods;
    std::vector<Stats> _levels;
};

void RegisterSpeedSetting(DataRegistry& r) {
    r.Settings<SpeedSetting>("SpeedSetting")
        .Field("_stackValueMax", &SpeedSetting::_stackValueMax)
        .Field("_moveThrust", &SpeedSetting::_moveThrust)
        .Field("_moods", &SpeedSetting::_moods)
        .Field("_levels", &SpeedSetting::_levels)
        .Validate([](const SpeedSetting& s, Validation& v) {
            // An error does not end the check, so one record can report both limits, as the fourth
            // broken case does with a count of 0 and an empty list.
            if (s._stackValueMax < 1) v.Error("_stackValueMax", "must be at least 1, is " + std::to_string(s._stackValueMax));
            if (s._moods.empty()) v.Error("_moods", "must not be empty");
        });
}

constexpr const char* kGood = R"({"_stackValueMax": 30, "_moveThrust": 6.5, "_moods": ["Calm", "Angry"],
  "_levels": [{"_level": 1, "_weight": 2, "_tags": []}]})";

// The fixture holds no store. Each test writes its files first and then builds its own
// AssetFolders and SettingsStore, since some need an overlay and others a fresh store for each
// record.
struct SettingsFixture : ::testing::Test {
    TestRuntime rt;
    DataRegistry registry;
    TempFolder shipped;

    SettingsFixture() {
        RegisterTestData(registry);
        RegisterSpeedSetting(registry);
    }
};

TEST_F(SettingsFixture, LoadsARecordByAssetNameOnceAndSharesIt) {
    shipped.Write("settings/SpeedSettingCreative.json", kGood);
    AssetFolders folders(shipped.Path());
    SettingsStore store(registry, folders);

    auto s = store.Load<SpeedSetting>("SpeedSettingCreative");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->_stackValueMax, 30);
    EXPECT_FLOAT_EQ(s->_moveThrust, 6.5f);
    EXPECT_EQ(s->_moods, (std::vector<Mood>{Mood::Calm, Mood::Angry}));
    EXPECT_EQ(s->_levels.at(0)._weight, 2.0f);
    // This compares pointers, not contents: the second load must return the very same record.
    EXPECT_EQ(store.Load<SpeedSetting>("SpeedSettingCreative"), s);
    EXPECT_TRUE(rt.logs.empty());
}

// The expected texts are beginnings of messages. That lets the invalid JSON case leave out the
// parser's own wording after the colon.
struct BrokenRecord {
    const char* json;
    std::vector<const char*> expected; // every message, in order
};

TEST_F(SettingsFixture, EveryFaultOfARecordIsOneMessage) {
    // Files of the shipped folder are reported under "assets/", whatever the real path of the
    // temporary folder is.
    const std::string f = "assets/settings/SpeedSetting.json: ";
    // Order matters here. In the third case _levels is reported ahead of _stackValueMax although
    // the text names it last, because nlohmann's default object keeps its keys sorted. The same
    // case shows that limits are not reported for a record that failed to read: "many" leaves no
    // usable count, yet there is no "must be at least 1" message.
    const BrokenRecord cases[] = {
        {R"({"_stackValueMax": 30, "_moveThrust": 6.5, "_moods": ["Calm"]})",
         {"$._levels: missing (SpeedSetting needs every field)"}},
        {R"({"_stackValueMax": 30, "_moveThrust": 6.5, "_moods": ["Calm"], "_levels": [], "_extra": 1})",
         {"$._extra: SpeedSetting has no field '_extra'"}},
        {R"({"_stackValueMax": "many", "_moveThrust": 6.5, "_moods": ["Calm"], "_levels": [{"_level": 1}]})",
         {R"($._levels[0]._weight: missing (Stats needs every field))", R"($._levels[0]._tags: missing (Stats needs every field))",
          R"($._stackValueMax: expected a whole number, got "many")"}},
        {R"({"_stackValueMax": 0, "_moveThrust": 6.5, "_moods": [], "_levels": []})",
         {"$._stackValueMax: must be at least 1, is 0", "$._moods: must not be empty"}},
        {R"({"_stackValueMax": 30, "_moveThrust": 6.5, "_moods": ["Calm"], "_levels": [)", {"invalid JSON: "}},
        {R"([30])", {"$: expected an object, got [30]"}},
    };
    for (const BrokenRecord& c : cases) {
        // Each case overwrites the same file, so folders and store are built anew; a result kept
        // from the previous case could otherwise answer for this one.
        shipped.Write("settings/SpeedSetting.json", c.json);
        AssetFolders folders(shipped.Path());
        SettingsStore store(registry, folders);
        DataErrors errors;
        EXPECT_EQ(store.Read("SpeedSetting", errors), nullptr) << c.json;
        // The count has to match before the loop starts, because the loop indexes the reported
        // lines by the number of expected ones.
        ASSERT_EQ(errors.Count(), c.expected.size()) << c.json << "\n" << ::testing::PrintToString(errors.Lines());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_TRUE(errors.Lines()[i].starts_with(f + c.expected[i])) << errors.Lines()[i];
        }
    }
}

TEST_F(SettingsFixture, ABrokenRecordLoadsAsNothingAndIsLoggedOnce) {
    shipped.Write("settings/SpeedSetting.json", R"({"_stackValueMax": 0, "_moveThrust": 1, "_moods": ["Calm"], "_levels": []})");
    AssetFolders folders(shipped.Path());
    SettingsStore store(registry, folders);
    EXPECT_EQ(store.Load<SpeedSetting>("SpeedSetting"), nullptr);
    // The failure is remembered along with the name: the second load returns null again without
    // adding a second line to the log.
    EXPECT_EQ(store.Load<SpeedSetting>("SpeedSetting"), nullptr);
    // The log is compared before the refused name is tried, so this test does not settle whether
    // such a name is logged.
    EXPECT_EQ(rt.logs, std::vector<std::string>{"assets/settings/SpeedSetting.json: $._stackValueMax: must be at least 1, is 0"});
    // Names that would leave the settings folder are refused before any file is opened.
    EXPECT_EQ(store.Load<SpeedSetting>("../templates/SpeedSetting"), nullptr);
}

TEST_F(SettingsFixture, OverlayReplacesOneRecord) {
    TempFolder overlay;
    shipped.Write("settings/SpeedSetting.json", kGood);
    shipped.Write("settings/SpeedSettingHard.json", kGood);
    overlay.Write("settings/SpeedSetting.json",
                  R"({"_stackValueMax": 99, "_moveThrust": 1, "_moods": ["Angry"], "_levels": []})");
    // The second path is the overlay. It is consulted file by file: SpeedSetting comes from it
    // with 99, while SpeedSettingHard, which it lacks, still comes from the shipped folder with
    // 30.
    AssetFolders folders(shipped.Path(), overlay.Path());
    SettingsStore store(registry, folders);
    EXPECT_EQ(store.Load<SpeedSetting>("SpeedSetting")->_stackValueMax, 99);
    EXPECT_EQ(store.Load<SpeedSetting>("SpeedSettingHard")->_stackValueMax, 30);
    // SpeedSetting lies in both folders but is listed once.
    EXPECT_EQ(store.AssetNames(), (std::vector<std::string>{"SpeedSetting", "SpeedSettingHard"}));
}

TEST_F(SettingsFixture, ReferencesToNodesAreNotSettings) {
    struct Odd {
        Ref<Node> _node;
    };
    // Registering a reference field on a settings record is accepted; the refusal comes when a
    // record is read. A settings file has no node tree around it, so a path such as "A/B" would
    // have nothing to count from.
    registry.Settings<Odd>("Odd").Field("_node", &Odd::_node);
    shipped.Write("settings/Odd.json", R"({"_node": "A/B"})");
    AssetFolders folders(shipped.Path());
    SettingsStore store(registry, folders);
    DataErrors errors;
    EXPECT_EQ(store.Read("Odd", errors), nullptr);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{
                                  "assets/settings/Odd.json: $._node: node and component references are only allowed in templates and scenes"});
}

} // namespace
} // namespace encore::test
