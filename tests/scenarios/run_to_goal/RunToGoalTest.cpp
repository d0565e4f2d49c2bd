// A whole run, headless: the generated course with the shipped character, a press to start, a
// scripted drag to the left lane through the raw pointer input (the desktop's mouse pointer), and
// the run to the goal line.
#include "engine/platform/RawInput.h"
#include "engine/physics/RigidBody.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterPopularity.h"
#include "game/input/InputManager.h"
#include "game/level/LevelGenerator.h"
#include "tests/scenarios/run_to_goal/RunCourse.h"
#include "tests/support/GameEventLog.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace encore::test {
namespace {

using scenario::kCoinsPerSegment;
using scenario::kItemValue;
using scenario::kScreenHeight;
using scenario::kScreenWidth;
using scenario::kSegmentCount;

class RunToGoalTest : public ::testing::Test {
protected:
    int Count(std::string_view event, std::size_t from = 0) const { return eventLog.Count(event, from); }
    std::size_t First(std::string_view event) const { return eventLog.First(event); }

    TestRuntime t;
    GameEventLog eventLog;
};

TEST_F(RunToGoalTest, PressDragAndRunToTheGoalLine) {
    scenario::RunCourse course(t.runtime);
    ASSERT_TRUE(course.Faults().empty()) << course.Faults().front();
    Node* character = course.Build();
    ASSERT_NE(character, nullptr);
    for (const std::string& line : t.logs) ADD_FAILURE() << "while building: " << line;
    CharacterCore* core = character->GetComponent<CharacterCore>();
    ASSERT_NE(core, nullptr);
    CharacterMoveLane* lane = character->Parent()->GetComponent<CharacterMoveLane>();
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(Count("PlayerSpawned"), 1);

    t.Frames(3);
    const int startPopularity = CharacterPopularity::CurrentPopularityValue;
    EXPECT_EQ(startPopularity, GameSetting::Character().DefaultStackCount());
    EXPECT_EQ(lane->CurrentMoveSpeed(), 0.0f) << "nobody runs before the press";

    // The press: the first press starts the level, as the home window does.
    RawInput& input = t.runtime.GetService<RawInput>();
    Vec2 finger{kScreenWidth * 0.5f, kScreenHeight * 0.3f};
    input.InjectMouseButton(true, finger);
    t.Frames(1);
    ASSERT_TRUE(InputManager::Instance()->PressedExceptGui());
    InGameEvents::Trigger(GameEventType::LevelStart);
    const std::size_t started = eventLog.events.size();
    t.Frames(1);
    EXPECT_EQ(lane->CurrentMoveSpeed(), GameSetting::Character().MoveThrustOnGround());

    // The drag: 2 units to the left at the ground's sideways speed, over ten frames, then held.
    const float pixels = 2.0f / GameSetting::Character().HMoveSpeedOnGround() * kScreenWidth;
    for (int i = 0; i < 10; ++i) {
        finger.x -= pixels / 10.0f;
        input.InjectMouseMove(finger);
        t.Frames(1);
    }
    t.Seconds(0.4);
    EXPECT_NEAR(character->LocalPosition().x, -2.0f, 0.1f) << "the drag moved the runner into the left lane";

    // Run on with the finger held until the goal line (or a generous time limit).
    for (int frame = 0; frame < 60 * 30 && !core->IsReachedGoal(); ++frame) t.Frames(1);
    ASSERT_TRUE(core->IsReachedGoal());
    input.InjectMouseButton(false, finger);
    t.Frames(2);

    // Events on the way: one corner turned, every left coin and good item picked, the mud drained
    // one point per tick, no bad item, no rival, no death.
    EXPECT_EQ(Count("StartPlayerTurn", started), kSegmentCount - 1);
    EXPECT_EQ(Count("EndPlayerTurn", started), kSegmentCount - 1);
    EXPECT_EQ(Count("CoinPicked", started), kSegmentCount * kCoinsPerSegment);
    EXPECT_EQ(Count("PopularityValueUp", started), kSegmentCount);
    const int drained = Count("PopularityValueDown", started);
    EXPECT_GE(drained, 2 * kSegmentCount) << "each mud patch drains more than once";
    EXPECT_LE(drained, 8 * kSegmentCount);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, startPopularity + kSegmentCount * kItemValue - drained);
    EXPECT_EQ(Count("PopularityPhaseUp", started), 1) << "10 -> 30 crosses into Obscure once";
    EXPECT_EQ(Count("PopularityPhaseDown", started), 0);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityPhase, PopularityPhase::Obscure);
    EXPECT_EQ(Count("PlayerDeath"), 0);
    EXPECT_EQ(Count("CollidedEnemy"), 0);
    EXPECT_EQ(Count("PlayerReachGoal"), 1);

    // Order: the level starts, the turn completes, then the goal is reached; after the goal the
    // character no longer takes input and the runner leaves the lane mover to physics.
    EXPECT_LT(First("LevelStart"), First("StartPlayerTurn"));
    EXPECT_LT(First("StartPlayerTurn"), First("EndPlayerTurn"));
    EXPECT_LT(First("EndPlayerTurn"), First("PlayerReachGoal"));
    EXPECT_FALSE(core->AllowUserInput());
    EXPECT_EQ(lane->CurrentMoveSpeed(), 0.0f);
    EXPECT_FALSE(character->GetComponent<RigidBody>()->IsKinematic());
    // After the corner the carrier heads along +x (a right turn from +z).
    EXPECT_NEAR(character->Parent()->EulerAngles().y, 90.0f, 1.0f);
}

// The shipped course (the main scene's generator and pieces), played by holding the centre: the
// runner turns every corner, reaches the goal line and keeps popularity within its bounds.
TEST_F(RunToGoalTest, ShippedCourseRunsThroughEveryCornerToTheGoal) {
    scenario::RunCourse course(t.runtime);
    ASSERT_TRUE(course.Faults().empty()) << course.Faults().front();
    Node* character = course.Build(true);
    ASSERT_NE(character, nullptr);
    for (const std::string& line : t.logs) ADD_FAILURE() << "while building: " << line;
    CharacterCore* core = character->GetComponent<CharacterCore>();
    ASSERT_NE(core, nullptr);
    const LevelGenerator* generator = t.runtime.FindComponent<LevelGenerator>(true);
    ASSERT_NE(generator, nullptr);
    t.Frames(2);
    RawInput& input = t.runtime.GetService<RawInput>();
    input.InjectMouseButton(true, Vec2{kScreenWidth * 0.5f, kScreenHeight * 0.3f});
    t.Frames(1);
    InGameEvents::Trigger(GameEventType::LevelStart);
    const std::size_t started = eventLog.events.size();
    for (int frame = 0; frame < 60 * 120 && !core->IsReachedGoal() && Count("PlayerDeath") == 0; ++frame) {
        t.Frames(1);
        ASSERT_GE(CharacterPopularity::CurrentPopularityValue, 0);
        ASSERT_LE(CharacterPopularity::CurrentPopularityValue, CharacterPopularity::StackValueMax());
    }
    EXPECT_EQ(Count("PlayerDeath"), 0);
    EXPECT_TRUE(core->IsReachedGoal());
    EXPECT_EQ(Count("PlayerReachGoal", started), 1);
    EXPECT_EQ(Count("EndPlayerTurn", started), generator->SegmentCountPerLevel() - 1);
}

} // namespace
} // namespace encore::test
