// A death is final: a runner that bumps a rival standing at the lip of a hazard dies there, its
// model tumbling down as a ragdoll, and after PlayerDeath it neither moves on nor meets anything
// more (no coins, no items, no goal line), even when the rival's one-second freeze runs out.
#include "engine/platform/RawInput.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveLane.h"
#include "game/input/InputManager.h"
#include "tests/scenarios/run_to_goal/RunCourse.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GameEventLog.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace encore::test {
namespace {

using scenario::json;

const Node* FindByName(const Node& node, std::string_view name) {
    if (node.Name() == name && node.ActiveInHierarchy()) return &node;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (const Node* found = FindByName(*node.Child(i), name)) return found;
    }
    return nullptr;
}

// A straight (tests/fixtures/run_course/HazardStraight.json) with a rival in the centre lane and a
// dead zone across the road at the same depth, then a line of coins and a good item behind them:
// what a runner that walked on would meet. Both volumes begin 7.55 along the road and are met in
// one physics step; which is told first follows their creation order, the rival's in the file
// (children 1 and 2 of the piece).
json HazardStraight(bool rivalFirst) {
    json straight = ReadJsonFixture("run_course/HazardStraight.json");
    json& children = straight["children"];
    if (!rivalFirst) std::swap(children[1], children[2]);
    return straight;
}

TEST(DeadRunner, NothingAfterPlayerDeath) {
    int rivalBeforeDeath = 0;
    for (const bool rivalFirst : {true, false}) {
        SCOPED_TRACE(rivalFirst ? "rival created first" : "hazard created first");
        TestRuntime t;
        GameEventLog eventLog;
        const std::vector<std::string>& events = eventLog.events;
        {
            scenario::RunCourse course(t.runtime);
            ASSERT_TRUE(course.Faults().empty()) << course.Faults().front();
            course.WriteTemplate("RunStraight", HazardStraight(rivalFirst));
            Node* character = course.Build();
            ASSERT_NE(character, nullptr);
            CharacterCore* core = character->GetComponent<CharacterCore>();
            Node* carrier = character->Parent();
            t.Frames(3);

            RawInput& input = t.runtime.GetService<RawInput>();
            input.InjectMouseButton(true,
                                    Vec2{scenario::kScreenWidth * 0.5f, scenario::kScreenHeight * 0.3f});
            t.Frames(1);
            InGameEvents::Trigger(GameEventType::LevelStart);
            for (int frame = 0; frame < 60 * 10 && !core->IsDead(); ++frame)
                t.Frames(1);
            ASSERT_TRUE(core->IsDead()) << "the runner met the hazard";
            const auto death = std::find(events.begin(), events.end(), "PlayerDeath");
            ASSERT_NE(death, events.end());
            rivalBeforeDeath += static_cast<int>(std::count(events.begin(), death, "CollidedEnemy"));
            const std::size_t deathAt = static_cast<std::size_t>(death - events.begin());
            const Vec3 diedAt = carrier->Position();
            // The model goes down as a ragdoll, thrown by the hazard's force: its head moves and
            // turns over while the runner's own body stays where it died.
            const Node* head = FindByName(*character, "Head");
            ASSERT_NE(head, nullptr);
            const Vec3 headAt = head->Position();
            const Quat headTurn = head->Rotation();

            // Well past the rival's freeze, with the finger still held.
            t.Seconds(4.0);
            const std::vector<std::string> after(events.begin() + static_cast<std::ptrdiff_t>(deathAt) + 1,
                                                 events.end());
            EXPECT_TRUE(after.empty()) << "first event after PlayerDeath: " << after.front();
            EXPECT_FALSE(core->AllowUserInput());
            EXPECT_EQ(carrier->GetComponent<CharacterMoveLane>()->CurrentMoveSpeed(), 0.0f);
            EXPECT_LT(glm::length(carrier->Position() - diedAt), 0.01f) << "the dead runner does not walk on";
        EXPECT_GT(glm::length(head->Position() - headAt), 0.5f) << "the ragdoll fell";
        EXPECT_LT(std::fabs(glm::dot(head->Rotation(), headTurn)), 0.95f) << "and tumbled";
            EXPECT_FALSE(core->IsReachedGoal());
        }
    }
    EXPECT_GE(rivalBeforeDeath, 1) << "in one of the orders the rival's freeze began before the death";
}

} // namespace
} // namespace encore::test
