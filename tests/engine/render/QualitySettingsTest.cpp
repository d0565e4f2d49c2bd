/*
 * Checks that quality levels load from JSON, that the selected level is clamped to the valid
 * range, and that each malformed document is refused with a message naming the exact spot. Test
 * documents come from Levels, which puts the level under test ahead of three fixed valid ones, so
 * an error in a level points at index 0. The fault cases run one after another on a single
 * settings object that was first given a good document, which lets each of them also show that the
 * earlier levels survive.
 */
#include "engine/render/QualitySettings.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

// Pastes firstLevel in unchecked, so it has to be one complete JSON object. The loop adds indexes
// 1 to 3 to reach the four levels the loader insists on.
std::string Levels(const std::string& firstLevel) {
    std::string json = R"({"_levels": [)" + firstLevel;
    for (int i = 1; i < 4; ++i) {
        json += R"(, {"_name": "L", "_shadows": true, "_shadowResolution": 1024, "_shadowDistance": 40,
                   "_resolutionScale": 1, "_particleBudget": 1, "_antiAliasing": 4})";
    }
    return json + "]}";
}

const char* kGood = R"({"_name": "Tiny", "_shadows": false, "_shadowResolution": 256, "_shadowDistance": 10,
                        "_resolutionScale": 0.5, "_particleBudget": 0.25, "_antiAliasing": 0})";

TEST(QualitySettings, ShippedFileLoadsAndLevelsRiseInCost) {
    test::TestRuntime t;
    QualitySettings& q = t.runtime.GetService<QualitySettings>();
    const auto errors = q.LoadFile((test::ShippedAssets() / "settings" / "QualityLevels.json").string());
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(errors.Empty()) << errors.All().front().Text();
    for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
        EXPECT_GE(q.Level(i).particleBudget, q.Level(i - 1).particleBudget);
        EXPECT_GE(q.Level(i).resolutionScale, q.Level(i - 1).resolutionScale);
    }
    // Out-of-range indexes are clamped, not refused: 7 becomes 3 and -2 becomes 0.
    q.SetQualityLevel(7);
    EXPECT_EQ(q.GetQualityLevel(), 3);
    q.SetQualityLevel(-2);
    EXPECT_EQ(q.GetQualityLevel(), 0);
}

TEST(QualitySettings, LoadsGoodTextAndNamesEachFault) {
    test::TestRuntime t;
    QualitySettings& q = t.runtime.GetService<QualitySettings>();
    // The second argument is the name that starts each message. This load must succeed, because
    // the cases below look for its level name.
    ASSERT_TRUE(q.LoadText(Levels(kGood), "Q.json").Empty());
    EXPECT_EQ(q.Level(0).name, "Tiny");
    EXPECT_EQ(q.Level(0).shadowResolution, 256);
    EXPECT_FLOAT_EQ(q.Level(0).particleBudget, 0.25f);

    struct Case {
        std::string text;
        std::string message;
    };
    // The first two texts fail in the JSON parser, before levels are looked at. The last one both
    // lacks a key and has an unknown one; since only the first error is compared, the missing key
    // has to be reported ahead of the unknown one.
    const Case cases[] = {
        {"not json", "Q.json: invalid JSON: parse error at line 1, column 2: syntax error while parsing value - invalid literal; last read: 'no'"},
        {R"({"_levels": [{"_shadowDistance": 1e400}]})", "Q.json: invalid JSON: number overflow parsing '1e400'"},
        {R"({"_levels": []})", "Q.json: $._levels: expected a list of exactly 4 levels"},
        {Levels(R"({"_name": "X", "_shadows": 1, "_shadowResolution": 256, "_shadowDistance": 10, "_resolutionScale": 0.5, "_particleBudget": 0.25, "_antiAliasing": 0})"),
         "Q.json: $._levels[0]._shadows: expected true or false"},
        {Levels(R"({"_name": "X", "_shadows": true, "_shadowResolution": 256.5, "_shadowDistance": 10, "_resolutionScale": 0.5, "_particleBudget": 0.25, "_antiAliasing": 0})"),
         "Q.json: $._levels[0]._shadowResolution: expected an integer"},
        {Levels(R"({"_name": "X", "_shadows": true, "_shadowResolution": 256, "_shadowDistance": 10, "_resolutionScale": 2, "_particleBudget": 0.25, "_antiAliasing": 0})"),
         "Q.json: $._levels[0]._resolutionScale: expected a value from 0.25 to 1"},
        {Levels(R"({"_name": "X", "_shadows": true, "_shadowResolution": 256, "_shadowDistance": 10, "_resolutionScale": 1, "_particleBudget": 0.25, "_antiAliasing": 3})"),
         "Q.json: $._levels[0]._antiAliasing: expected 0, 2, 4 or 8"},
        {Levels(R"({"_name": "X", "_shadows": true, "_shadowDistance": 10, "_resolutionScale": 1, "_particleBudget": 0.25, "_antiAliasing": 0, "_bloom": 1})"),
         "Q.json: $._levels[0]._shadowResolution: missing"},
    };
    for (const Case& c : cases) {
        const auto errors = q.LoadText(c.text, "Q.json");
        ASSERT_FALSE(errors.Empty()) << c.message;
        EXPECT_EQ(errors.All().front().Text(), c.message);
        EXPECT_EQ(q.Level(0).name, "Tiny"); // a bad file changes nothing
    }
    // This level is valid apart from the extra key, so exactly one error is expected.
    const auto unknown = q.LoadText(Levels(R"({"_name": "X", "_shadows": true, "_shadowResolution": 256, "_shadowDistance": 10, "_resolutionScale": 1, "_particleBudget": 0.25, "_antiAliasing": 0, "_bloom": 1})"), "Q.json");
    ASSERT_EQ(unknown.Count(), 1u);
    EXPECT_EQ(unknown.All()[0].Text(), "Q.json: $._levels[0]._bloom: unknown key");
}

} // namespace
} // namespace encore
