#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace encore {
namespace {

using test::ContactRecorder;
using test::FixedMover;
using test::MakeBox;

// A piece of course ("piece": a floor and a gate trigger, both static) and awake visitors: a
// kinematic runner that crosses the gate along +X and a dynamic ball that drops onto the floor.
// Each case puts the piece to sleep and wakes it at given frames; the run must give the very
// events, poses and query answers of a run in which the piece never sleeps.
struct SleepCase {
    const char* name;
    int sleepAt;   // frame
    int wakeAt;    // frame
    float runnerX; // where the runner starts (the gate spans x = -0.25 .. 0.25)
};

void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }

struct Outcome {
    std::vector<std::string> log;
    std::vector<float> ballHeights;  // every frame
    std::vector<int> floorHits;      // every frame: 1 when a ray down from the runner meets the floor
    std::size_t steppedAsleep = 0;   // objects stepped while the piece slept
    std::size_t steppedAwake = 0;    // objects stepped after it woke
};

Outcome Play(const SleepCase& tc, bool sleeps) {
    Outcome out;
    test::TestRuntime t;
    Node& piece = t.scene().CreateNode("piece");
    MakeBox(t.scene(), "floor", {0, -0.5f, 0}, {20, 1, 4}, false).SetParent(&piece, false);
    Node& gate = MakeBox(t.scene(), "gate", {0, 1, 0}, {0.5f, 2, 2}, true);
    gate.SetParent(&piece, false);
    gate.AddComponent<ContactRecorder>(out.log);
    Node& runner = t.scene().CreateNode("runner");
    runner.SetLocalPosition({tc.runnerX, 1, 0});
    runner.AddComponent<RigidBody>().SetIsKinematic(true);
    runner.AddComponent<SphereCollider>().SetRadius(0.4f);
    runner.AddComponent<ContactRecorder>(out.log);
    runner.AddComponent<FixedMover>(Vec3{2, 0, 0});
    Node& ball = t.scene().CreateNode("ball");
    ball.SetLocalPosition({5, 3, 1});
    ball.AddComponent<RigidBody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    ball.AddComponent<ContactRecorder>(out.log);
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    for (int frame = 0; frame < 180; ++frame) {
        if (sleeps && frame == tc.sleepAt) piece.SetAsleep(true);
        if (sleeps && frame == tc.wakeAt) piece.SetAsleep(false);
        t.runtime.StepHeadless();
        out.ballHeights.push_back(ball.Position().y);
        RaycastHit hit;
        const bool found = Physics::Raycast(runner.Position(), {0, -1, 0}, 5, Physics::kAllLayers, hit, false);
        out.floorHits.push_back(found && hit.collider->GetNode().Name() == "floor" ? 1 : 0);
        if (sleeps && frame == tc.sleepAt + 1) out.steppedAsleep = world.SteppedObjectCount();
        if (sleeps && frame == tc.wakeAt + 1) out.steppedAwake = world.SteppedObjectCount();
    }
    return out;
}

class SleepTable : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepTable, AnAsleepPieceMeetsAwakeVisitorsAsIfAwake) {
    const SleepCase& tc = GetParam();
    const Outcome awake = Play(tc, false);
    const Outcome slept = Play(tc, true);
    // The runner crossed the gate once and the ball landed: the scene did what it is for.
    EXPECT_EQ(Count(awake.log, "gate.enter:runner"), 1) << tc.name;
    EXPECT_EQ(Count(awake.log, "gate.exit:runner"), 1) << tc.name;
    EXPECT_EQ(Count(awake.log, "ball.collision:floor"), 1) << tc.name;
    EXPECT_EQ(slept.log, awake.log) << tc.name;
    ASSERT_EQ(slept.ballHeights.size(), awake.ballHeights.size());
    EXPECT_EQ(std::memcmp(slept.ballHeights.data(), awake.ballHeights.data(), awake.ballHeights.size() * sizeof(float)), 0)
        << tc.name << ": the ball must move exactly as over an awake floor";
    EXPECT_EQ(slept.floorHits, awake.floorHits) << tc.name;
    // Asleep, the floor and the gate leave the step's per-object work; awake, they are back.
    EXPECT_EQ(slept.steppedAsleep + 2, slept.steppedAwake) << tc.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sleeps, SleepTable,
    ::testing::Values(
        // The gate is entered and left while the piece sleeps; the ball lands on the asleep floor.
        SleepCase{"asleep while the runner crosses", 10, 150, -2.0f},
        // The runner stands in the gate when the piece falls asleep and leaves it after the wake.
        SleepCase{"entered before the sleep, left after the wake", 10, 30, -0.5f},
        // Entered while asleep, left after the wake.
        SleepCase{"entered asleep, left awake", 10, 45, -1.5f}));

// Colliders that come and go while their piece sleeps: each change keeps the count of stepped
// objects right, and a collider brought back on an asleep node is left out of it again.
TEST(AsleepColliders, ComingAndGoingWhileAsleepKeepTheSteppedObjectsRight) {
    test::TestRuntime t;
    Node& piece = t.scene().CreateNode("piece");
    Node& a = MakeBox(t.scene(), "a", {0, 0, 0}, {1, 1, 1}, false);
    Node& b = MakeBox(t.scene(), "b", {3, 0, 0}, {1, 1, 1}, true);
    a.SetParent(&piece, false);
    b.SetParent(&piece, false);
    Node& mover = t.scene().CreateNode("mover");
    mover.AddComponent<RigidBody>().SetIsKinematic(true);
    mover.AddComponent<SphereCollider>().SetRadius(0.2f);
    mover.SetLocalPosition({0, 5, 0});
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    t.Frames(2);
    EXPECT_EQ(world.SteppedObjectCount(), 3u);
    piece.SetAsleep(true);
    t.Frames(2);
    EXPECT_EQ(world.SteppedObjectCount(), 1u);
    b.GetComponent<BoxCollider>()->SetEnabled(false); // out of the world while parked
    t.Frames(1);
    EXPECT_EQ(world.ColliderCount(), 2u);
    b.GetComponent<BoxCollider>()->SetEnabled(true); // back on an asleep node: parked again
    a.GetComponent<BoxCollider>()->SetSize({2, 1, 1}); // rebuilt while asleep: parked again
    t.Frames(1);
    EXPECT_EQ(world.SteppedObjectCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.9f, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit, false));
    EXPECT_EQ(hit.collider->GetNode().Name(), "a"); // the rebuilt size, asleep
    piece.SetAsleep(false);
    t.Frames(1);
    EXPECT_EQ(world.SteppedObjectCount(), 3u);
    piece.SetAsleep(true);
    t.Frames(1);
    Destroy(&piece); // asleep colliders destroyed with their piece
    t.Frames(2);
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.SteppedObjectCount(), 1u);
}

} // namespace
} // namespace encore
