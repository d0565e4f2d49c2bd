#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using test::ContactRecorder;
using test::MakeBox;

// A walker: a kinematic body with a solid capsule and a trigger sphere on a child, as an
// interactive character has; it is switched off and on as it leaves and comes back into range.
struct Walker {
    Node& node;
    Node& sensor;
};

Walker MakeWalker(Scene& scene, std::vector<std::string>& log) {
    Node& n = scene.CreateNode("walker");
    n.AddComponent<RigidBody>().SetIsKinematic(true);
    n.AddComponent<CapsuleCollider>();
    n.AddComponent<ContactRecorder>(log);
    Node& sensor = n.CreateChild("sensor");
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    return {n, sensor};
}

TEST(PhysicsRecycleTest, SwitchingBodiesAndCollidersOffAndOnReachesNoHeap) {
    test::TestRuntime t;
    std::vector<std::string> log;
    MakeBox(t.scene(), "gate", {0, 0, 10}, {4, 4, 1}, true);
    Walker w = MakeWalker(t.scene(), log);
    t.Frames(2);

    // First round: the world's spare entries and lists grow to what the walker needs.
    w.node.SetActive(false);
    t.Frames(1);
    w.node.SetActive(true);
    t.Frames(1);

    const std::uint64_t before = test::AllocationCount();
    for (int round = 0; round < 10; ++round) {
        w.node.SetActive(false);
        t.Frames(1);
        w.node.SetActive(true);
        t.Frames(1);
        w.sensor.SetActive(false); // a collider alone, under a live body
        t.Frames(1);
        w.sensor.SetActive(true);
        t.Frames(1);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);

    // The recycled entries still stand for the walker: moved into the gate, its capsule and its
    // sensor are each reported to the body's node once.
    ASSERT_TRUE(log.empty());
    w.node.SetLocalPosition({0, 0, 10});
    t.Frames(2);
    EXPECT_EQ(test::Count(log, "walker.enter:gate"), 2);
}

TEST(PhysicsRecycleTest, AColliderLeavingWithItsBodyBecomesStaticAndComesBack) {
    test::TestRuntime t;
    std::vector<std::string> log;
    MakeBox(t.scene(), "gate", {0, 0, 10}, {4, 4, 1}, true);
    Walker w = MakeWalker(t.scene(), log);
    auto& body = *w.node.GetComponent<RigidBody>();
    t.Frames(1);
    for (int round = 0; round < 3; ++round) {
        body.SetEnabled(false); // the capsule and the sensor stay, now static
        t.Frames(1);
        body.SetEnabled(true);
        t.Frames(1);
    }
    w.node.SetLocalPosition({0, 0, 10});
    t.Frames(2);
    EXPECT_EQ(test::Count(log, "walker.enter:gate"), 2);
}

} // namespace
} // namespace encore
