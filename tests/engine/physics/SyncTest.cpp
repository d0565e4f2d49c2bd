#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace encore {
namespace {

using test::MakeBox;

// The scene: a 1 m block (layer 3) under "holder" under "base", both at the origin, and an
// empty node "other" at x = 6. Each case changes something after a step and casts a ray down
// from y = 10 at `rayX`: the block must be found with its top at `top` (or not at all, top < 0),
// both before the next step (a query brings the simulation up to date) and after it.
struct ChangeCase {
    const char* name;
    void (*change)(Node& base, Node& holder, Node& block, Node& other);
    float rayX;
    std::uint32_t mask;
    bool includeTriggers;
    float top;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeTable : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTable, QueriesAndStepsSeeEveryChange) {
    const ChangeCase& tc = GetParam();
    test::TestRuntime t;
    Node& base = t.scene().CreateNode("base");
    Node& holder = base.CreateChild("holder");
    Node& block = MakeBox(t.scene(), "block", {0, 0, 0}, {1, 1, 1}, false, 3);
    block.SetParent(&holder, false);
    Node& other = t.scene().CreateNode("other");
    other.SetLocalPosition({6, 0, 0});
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    world.Step();
    tc.change(base, holder, block, other);
    for (const char* when : {"before the step", "after the step"}) {
        RaycastHit hit;
        const bool found = Physics::Raycast({tc.rayX, 10, 0}, {0, -1, 0}, 20, tc.mask, hit, tc.includeTriggers);
        if (tc.top < 0) {
            EXPECT_FALSE(found) << tc.name << ", " << when;
        } else {
            ASSERT_TRUE(found) << tc.name << ", " << when;
            EXPECT_EQ(hit.collider->GetNode().Name(), "block") << tc.name;
            EXPECT_NEAR(hit.point.y, tc.top, 1e-3f) << tc.name << ", " << when;
        }
        world.Step();
    }
}

constexpr std::uint32_t kAll = Physics::kAllLayers;

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeTable,
    ::testing::Values(
        ChangeCase{"nothing changed", [](Node&, Node&, Node&, Node&) {}, 0, kAll, false, 0.5f},
        ChangeCase{"the parent moved", [](Node&, Node& h, Node&, Node&) { h.SetLocalPosition({2, 1, 0}); }, 2, kAll, false, 1.5f},
        ChangeCase{"the grandparent moved", [](Node& b, Node&, Node&, Node&) { b.SetLocalPosition({-2, 0, 0}); }, -2, kAll, false, 0.5f},
        ChangeCase{"the old place is empty", [](Node& b, Node&, Node&, Node&) { b.SetLocalPosition({-2, 0, 0}); }, 0, kAll, false, -1},
        ChangeCase{"the grandparent turned on its side",
                   [](Node& b, Node& h, Node&, Node&) {
                       h.SetLocalPosition({0, 2, 0});
                       b.SetLocalRotation(math::Euler({0, 0, 90}));
                   },
                   -2, kAll, false, 0.5f},
        ChangeCase{"the grandparent scaled", [](Node& b, Node&, Node&, Node&) { b.SetLocalScale({1, 3, 1}); }, 0, kAll, false, 1.5f},
        ChangeCase{"re-parented under a node elsewhere", [](Node&, Node&, Node& k, Node& o) { k.SetParent(&o, false); }, 6, kAll, false, 0.5f},
        ChangeCase{"re-parented, then the new parent moved",
                   [](Node&, Node&, Node& k, Node& o) {
                       k.SetParent(&o, false);
                       o.SetLocalPosition({6, 2, 0});
                   },
                   6, kAll, false, 2.5f},
        ChangeCase{"re-parented away, then the old parent destroyed",
                   [](Node&, Node& h, Node& k, Node& o) {
                       k.SetParent(&o, false);
                       Destroy(&h);
                   },
                   6, kAll, false, 0.5f},
        ChangeCase{"resized",
                   [](Node&, Node&, Node& k, Node&) { k.GetComponent<BoxCollider>()->SetSize({1, 3, 1}); }, 0, kAll, false, 1.5f},
        ChangeCase{"centre moved",
                   [](Node&, Node&, Node& k, Node&) { k.GetComponent<BoxCollider>()->SetCenter({0, 1, 0}); }, 0, kAll, false, 1.5f},
        ChangeCase{"layer changed, old layer asked", [](Node&, Node&, Node& k, Node&) { k.SetLayer(4); }, 0, Physics::LayerBit(3), false, -1},
        ChangeCase{"layer changed, new layer asked", [](Node&, Node&, Node& k, Node&) { k.SetLayer(4); }, 0, Physics::LayerBit(4), false, 0.5f},
        ChangeCase{"made a trigger", [](Node&, Node&, Node& k, Node&) { k.GetComponent<Collider>()->SetIsTrigger(true); }, 0, kAll, false, -1},
        ChangeCase{"switched off, moved and on again",
                   [](Node&, Node&, Node& k, Node&) {
                       k.GetComponent<Collider>()->SetEnabled(false);
                       k.SetLocalPosition({0, 1, 0});
                       k.GetComponent<Collider>()->SetEnabled(true);
                   },
                   0, kAll, false, 1.5f}));

TEST(PhysicsSync, OnlyWhatChangedIsLookedAt) {
    test::TestRuntime t;
    Node& course = t.scene().CreateNode("course");
    std::vector<Node*> props;
    for (int i = 0; i < 50; ++i) {
        Node& segment = course.CreateChild("segment");
        segment.SetLocalPosition({0, 0, static_cast<float>(i) * 10});
        Node& prop = MakeBox(t.scene(), "prop", {0, 0, 0}, {1, 1, 1}, i % 2 == 0);
        prop.SetParent(&segment, false);
        props.push_back(&prop);
    }
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    world.Step();
    std::uint64_t last = 0;
    const auto looked = [&] {
        const std::uint64_t now = world.SyncedColliderCount();
        const std::uint64_t n = now - last;
        last = now;
        return n;
    };
    looked();
    RaycastHit hit;
    for (int i = 0; i < 10; ++i) {
        world.Step();
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit);
    }
    EXPECT_EQ(looked(), 0u) << "a still course costs nothing";

    props[7]->SetLocalPosition({1, 0, 0});
    props[7]->SetLocalPosition({2, 0, 0}); // twice in one frame: looked at once
    props[8]->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    world.Step();
    EXPECT_EQ(looked(), 2u);
    Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit);
    EXPECT_EQ(looked(), 0u) << "a query right after the step has nothing to bring up to date";

    props[3]->Parent()->SetLocalPosition({0, 1, 30}); // a segment: its prop only
    EXPECT_TRUE(Physics::Raycast({0, 10, 30}, {0, -1, 0}, 20, Physics::kAllLayers, hit, true));
    EXPECT_EQ(looked(), 1u);

    course.SetLocalPosition({0, 0, -5}); // the whole course
    world.Step();
    EXPECT_EQ(looked(), 50u);
}

// A static trigger that walks (a patrol's hit volume, no body) past two standing runners, a
// hair's breadth of 0.02 m per step, with a halt on the way: every step its pair with each
// runner is in exactly while their volumes overlap, and rays find it exactly where its volume
// is, though the broad phase is told of its moves only now and then.
TEST(PhysicsSync, AWalkingStaticTriggerMeetsBodiesAndRaysByItsVolume) {
    test::TestRuntime t;
    std::vector<std::string> log;
    Node& walker = MakeBox(t.scene(), "walker", {-3.011f, 1, 0}, {1, 2, 1}, true);
    walker.AddComponent<test::ContactRecorder>(log);
    const float runnerX[] = {0.0f, 2.5f};
    for (int i = 0; i < 2; ++i) {
        Node& runner = t.scene().CreateNode("runner" + std::to_string(i));
        runner.SetLocalPosition({runnerX[i], 1, 0});
        runner.AddComponent<RigidBody>().SetIsKinematic(true);
        runner.AddComponent<SphereCollider>().SetRadius(0.4f);
    }
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    bool in[2] = {false, false};
    int crossings = 0;
    for (int step = 0; step < 400; ++step) {
        // It stands still a few steps on the way, long enough to settle among the still ones.
        if (step < 140 || step >= 146) walker.SetLocalPosition(walker.LocalPosition() + Vec3{0.02f, 0, 0});
        const float x = walker.Position().x;
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({x + 0.45f, 5, 0.3f}, {0, -1, 0}, 10, Physics::kAllLayers, hit, true)) << step;
        EXPECT_FALSE(Physics::Raycast({x + 0.6f, 5, 1.2f}, {0, -1, 0}, 10, Physics::kAllLayers, hit, true)) << step;
        log.clear();
        world.Step();
        for (int i = 0; i < 2; ++i) {
            const std::string name = "runner" + std::to_string(i);
            if (Count(log, "walker.enter:" + name)) {
                in[i] = true;
                ++crossings;
            }
            if (Count(log, "walker.exit:" + name)) in[i] = false;
            const float gap = std::fabs(x - runnerX[i]) - 0.9f; // half the box plus the radius
            if (std::fabs(gap) > 0.005f) {
                EXPECT_EQ(in[i], gap < 0) << name << " at step " << step;
            }
        }
    }
    EXPECT_EQ(crossings, 2);
    EXPECT_FALSE(in[0] || in[1]);
}

} // namespace
} // namespace encore
