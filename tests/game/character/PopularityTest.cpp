/*
 * Drives CharacterPopularity through gains, losses and start-up, and checks the value, the phase
 * and the exact order of the events raised. Value and phase are statics shared by all instances,
 * so a test can set a starting point by writing them directly, and creating a component resets
 * them. Creation and start-up are separate steps: the default popularity is gained in the first
 * frame after the component is added. Settings must therefore be loaded before that frame.
 */
#include "game/character/CharacterPopularity.h"
#include "engine/scene/Node.h"
#include "game/config/SaveDataManager.h"
#include "tests/game/character/CharacterFixture.h"

#include <climits>

namespace encore::test {
namespace {

// Adds nothing to the fixture: the tests load their own settings, since maximum and default are
// what they vary, and one of them loads none on purpose.
class PopularityTest : public CharacterFixture {};

// One gain or loss from a given start on a scale of 0 to 10. `amount` may be negative, which turns
// a gain into a drop and a loss into a rise.
struct PopularityCase {
    int start;
    bool gain;
    int amount;
    int expectedValue;
    PopularityPhase expectedPhase;
    // The last entry gives way in the loop to the value event that matches `gain`.
    std::vector<std::string> expectedEvents;
};

TEST_F(PopularityTest, ThresholdsClampingAndEventOrder) {
    // With a maximum of 10 the phase ratio is simply the value divided by 10.
    LoadSettings({{"_stackValueMax", 10}, {"_defaultStackCount", 0}});
    auto& popularity = t.scene().CreateNode("Character").AddComponent<CharacterPopularity>();
    t.Frames(1); // the start-up gain of 0 and the forced refresh
    // A phase change reports its two phase events before the two value events.
    const std::vector<std::string> up{"PopularityPhaseUp", "PopularityPhaseChanged", "PopularityValueChanged", "PopularityValueUp"};
    const std::vector<std::string> down{"PopularityPhaseDown", "PopularityPhaseChanged", "PopularityValueChanged", "PopularityValueDown"};
    const std::vector<std::string> plainUp{"PopularityValueChanged", "PopularityValueUp"};
    const std::vector<std::string> plainDown{"PopularityValueChanged", "PopularityValueDown"};
    // The rows pin the phase limits from both sides: 2 is still Unknown and 3 Obscure, 5 is Known,
    // 8 and 9 are Famous, 10 is Rockstar. The INT_MAX and INT_MIN rows need a sum that cannot be
    // held in an int, yet must end at 10 or 0.
    const PopularityCase cases[] = {
        {0, true, 2, 2, PopularityPhase::Unknown, plainUp},       // r = 0.2
        {0, true, 3, 3, PopularityPhase::Obscure, up},            // r = 0.3
        {4, true, 1, 5, PopularityPhase::Known, up},              // exactly 0.5
        {8, true, 1, 9, PopularityPhase::Famous, plainUp},        // 0.9 is not yet the top
        {9, true, 1, 10, PopularityPhase::Rockstar, up},          // only the maximum is Rockstar
        {10, false, 1, 9, PopularityPhase::Famous, down},
        {0, true, 8, 8, PopularityPhase::Famous, up},             // three phases at once: one event
        {10, true, 0, 10, PopularityPhase::Rockstar, plainUp},    // a gain of 0 still reports
        {0, false, 5, 0, PopularityPhase::Unknown, plainDown},    // clamped at 0, still reports
        {5, true, INT_MAX, 10, PopularityPhase::Rockstar, up},    // no overflow
        {5, false, INT_MIN, 10, PopularityPhase::Rockstar, up},   // a negative loss raises, safely
        {5, true, INT_MIN, 0, PopularityPhase::Unknown, down},
        {3, false, -4, 7, PopularityPhase::Known, up},
    };
    for (const PopularityCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.start << (c.gain ? " gain " : " lose ") << c.amount);
        CharacterPopularity::CurrentPopularityValue = c.start;
        // The phase is set to match the start value, otherwise a case would report a change left
        // over from the one before. From 4 the ratio is 0.4; gaining 1 reaches 0.5 and enters
        // Known.
        CharacterPopularity::CurrentPopularityPhase = PhaseOfRatio(static_cast<float>(c.start) / 10.0f);
        eventLog.events.clear();
        if (c.gain) {
            popularity.Gain(c.amount);
        } else {
            popularity.Lose(c.amount);
        }
        EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, c.expectedValue);
        EXPECT_EQ(CharacterPopularity::CurrentPopularityPhase, c.expectedPhase);
        // A loss whose phase goes up still reports the value going down (and the reverse).
        std::vector<std::string> expected = c.expectedEvents;
        // The value event follows the method called, not the sign of the change: losing INT_MIN
        // from 5 lifts the phase to Rockstar but ends with PopularityValueDown.
        expected.back() = c.gain ? "PopularityValueUp" : "PopularityValueDown";
        EXPECT_EQ(eventLog.events, expected);
    }
}

TEST_F(PopularityTest, StartUpGainsTheDefaultThenForcesAPhaseDown) {
    LoadSettings({{"_stackValueMax", 10}, {"_defaultStackCount", 6}});
    CharacterPopularity::CurrentPopularityValue = 9; // left over from an earlier run
    // The reset happens inside AddComponent, the gain of 6 in the next frame, hence a check on
    // either side of it.
    t.scene().CreateNode("Character").AddComponent<CharacterPopularity>();
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 0) << "creation resets the statics";
    t.Frames(1);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 6);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityPhase, PopularityPhase::Known);
    // Gaining 6 of 10 moves from Unknown to Known and gives the first four events. The forced
    // refresh then adds a phase pair without value events, and the phase stays Known.
    const std::vector<std::string> expected{"PopularityPhaseUp",      "PopularityPhaseChanged", "PopularityValueChanged",
                                            "PopularityValueUp",      "PopularityPhaseDown",    "PopularityPhaseChanged"};
    EXPECT_EQ(eventLog.events, expected);
}

TEST_F(PopularityTest, EachStartingPopularityLevelStartsTheRunHigher) {
    // Shipped steps: 3 points per level of the starting-popularity upgrade, 15 steps.
    struct Case {
        int level;
        int expectedStart;
    };
    // The start is 10 + 3 * (level - 1), with the steps held between 0 and 15: level 6 gives 10 +
    // 15 = 25, level 16 gives 10 + 45 = 55. Level 40 stays at 55, and levels 0 and -3 count as
    // level 1.
    const Case cases[] = {{1, 10}, {2, 13}, {6, 25}, {16, 55}, {40, 55}, {0, 10}, {-3, 10}};
    LoadSettings({{"_stackValueMax", 100}, {"_defaultStackCount", 10}});
    auto& save = t.scene().CreateNode("Save").AddComponent<SaveDataManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        // Written before the component exists, because its start-up gain already includes the
        // upgrade.
        save.Data().CurrentLevelOfDefaultWeight = c.level;
        Node& character = t.scene().CreateNode("Character");
        character.AddComponent<CharacterPopularity>();
        t.Frames(1);
        EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, c.expectedStart);
        Destroy(&character);
        t.Frames(1);
    }
}

TEST_F(PopularityTest, MaximumBelowOneNeverDividesByZero) {
    // No catalogue loaded: the character settings read as zeros.
    EXPECT_EQ(CharacterPopularity::StackValueMax(), 1);
    auto& popularity = t.scene().CreateNode("Character").AddComponent<CharacterPopularity>();
    t.Frames(1);
    // The gain is cut to the maximum of 1, so the ratio is 1 / 1 and the phase Rockstar.
    popularity.Gain(5);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 1);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityPhase, PopularityPhase::Rockstar);
}

} // namespace
} // namespace encore::test
