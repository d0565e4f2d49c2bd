/*
 * Runs small scenes through the physics steps and checks which nodes hear about which contacts.
 * ContactRecorder components append every message to a string log, whose entries the tests count
 * or compare as a whole. A table crosses four collider pairs with layer separation, and the
 * fixture tests add switching off and on, parenting, compound bodies and callbacks that change the
 * scene during delivery. Where a test has several phases, it clears the log in between so that old
 * entries don't count. The last test compares two runs of one scene.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using test::ContactRecorder;
using test::Count;
using test::FixedMover;
using test::MakeBox;

/// The pairs of collider kinds the game relies on; the mover crosses the target along +X.
enum class Pair { KinematicBodyStaticTrigger, DynamicBodyStaticTrigger, KinematicTriggerStaticSolid, DynamicBodyStaticSolid };

// One row of the table. With `layersSeparated` set, layers 3 and 4 ignore each other, so the
// expected counts must be zero.
struct ContactCase {
    const char* name;
    Pair pair;
    bool layersSeparated;
    int enters;     // per side
    int exits;      // per side
    int collisions; // per side
};

// Each row runs as a test of its own and is read through GetParam().
class ContactTable : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactTable, ReportsEachContactOnceOnBothSides) {
    const ContactCase& tc = GetParam();
    test::TestRuntime t;
    std::vector<std::string> log;
    const bool targetTrigger = tc.pair == Pair::KinematicBodyStaticTrigger || tc.pair == Pair::DynamicBodyStaticTrigger;
    // The box is 1 m wide along X, so its faces lie at x = -0.5 and x = 0.5. Layer 3 here and
    // layer 4 on the mover are the pair that the separated rows switch off.
    Node& target = MakeBox(t.scene(), "target", {0, 0, 0}, {1, 2, 2}, targetTrigger, 3);
    target.AddComponent<ContactRecorder>(log);

    Node& mover = t.scene().CreateNode("mover");
    mover.SetLayer(4);
    mover.SetLocalPosition({-3, 0, 0});
    auto& body = mover.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    auto& shape = mover.AddComponent<SphereCollider>();
    shape.SetRadius(0.4f);
    // At most one side is a trigger: here the mover takes that role and the target stays solid.
    shape.SetIsTrigger(tc.pair == Pair::KinematicTriggerStaticSolid);
    mover.AddComponent<ContactRecorder>(log);
    const bool kinematic = tc.pair == Pair::KinematicBodyStaticTrigger || tc.pair == Pair::KinematicTriggerStaticSolid;
    body.SetIsKinematic(kinematic);
    if (kinematic) {
        // A kinematic body has to be moved through its node. At 5 m/s and 0.02 s per step it
        // advances 0.1 m at a time, too little to jump over the 1 m target.
        mover.AddComponent<FixedMover>(Vec3{5, 0, 0});
    } else if (tc.pair == Pair::DynamicBodyStaticTrigger) {
        body.SetVelocity({5, 0, 0});
    } else {
        body.SetVelocity({5, 0, 0}); // runs into the wall and stays against it
    }
    // Set before the first step, so no contact can have begun by then.
    if (tc.layersSeparated) Physics::SetLayerCollision(3, 4, false);

    // Two seconds: the mover travels 10 m, from 3 m before the target to well past it.
    t.Seconds(2.0);

    EXPECT_EQ(Count(log, "target.enter:mover"), tc.enters) << tc.name;
    EXPECT_EQ(Count(log, "mover.enter:target"), tc.enters) << tc.name;
    EXPECT_EQ(Count(log, "target.exit:mover"), tc.exits) << tc.name;
    EXPECT_EQ(Count(log, "mover.exit:target"), tc.exits) << tc.name;
    EXPECT_EQ(Count(log, "target.collision:mover"), tc.collisions) << tc.name;
    EXPECT_EQ(Count(log, "mover.collision:target"), tc.collisions) << tc.name;
    if (tc.pair == Pair::DynamicBodyStaticSolid && !tc.layersSeparated) {
        // A sphere of radius 0.4 touching the face at x = -0.5 has its centre at -0.9; the
        // remaining 0.05 allows for slight penetration.
        EXPECT_LT(mover.Position().x, -0.85f) << "the wall stops a dynamic body";
    }
}

// The first four rows have the layers together and the last four repeat the same pairs separated.
// Rows with a trigger expect an enter and an exit but no collision; the solid pair expects one
// collision and neither of the others.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactTable,
    ::testing::Values(ContactCase{"kinematic body, static trigger", Pair::KinematicBodyStaticTrigger, false, 1, 1, 0},
                      ContactCase{"dynamic body, static trigger", Pair::DynamicBodyStaticTrigger, false, 1, 1, 0},
                      ContactCase{"kinematic trigger, static solid", Pair::KinematicTriggerStaticSolid, false, 1, 1, 0},
                      ContactCase{"dynamic body, static solid", Pair::DynamicBodyStaticSolid, false, 0, 0, 1},
                      ContactCase{"separated: kinematic, trigger", Pair::KinematicBodyStaticTrigger, true, 0, 0, 0},
                      ContactCase{"separated: dynamic, trigger", Pair::DynamicBodyStaticTrigger, true, 0, 0, 0},
                      ContactCase{"separated: kinematic trigger", Pair::KinematicTriggerStaticSolid, true, 0, 0, 0},
                      ContactCase{"separated: dynamic, solid", Pair::DynamicBodyStaticSolid, true, 0, 0, 0}));

// Every test gets a new fixture, so neither scene nor log carries over from one test to the next.
class ContactTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    std::vector<std::string> log;

    /// A kinematic sphere body at `position`, recording its contacts.
    Node& Kinematic(const std::string& name, Vec3 position) {
        Node& n = t.scene().CreateNode(name);
        n.SetLocalPosition(position);
        n.AddComponent<RigidBody>().SetIsKinematic(true);
        n.AddComponent<SphereCollider>().SetRadius(0.25f);
        n.AddComponent<ContactRecorder>(log);
        return n;
    }
};

TEST_F(ContactTest, DisablingEndsTheContactSilentlyAndEnablingEntersAgain) {
    Node& trigger = MakeBox(t.scene(), "trigger", {0, 0, 0}, {2, 2, 2}, true);
    trigger.AddComponent<ContactRecorder>(log);
    Kinematic("player", {0, 0, 0});
    // One step: the overlap begins.
    t.Frames(2);
    // Comparing the whole log also fixes the order: the trigger's node hears first, then the
    // player's.
    ASSERT_EQ(log, (std::vector<std::string>{"trigger.enter:player", "player.enter:trigger"}));

    // Switching the trigger's collider off ends the contact without an exit.
    log.clear();
    trigger.GetComponent<BoxCollider>()->SetEnabled(false);
    t.Frames(6);
    EXPECT_TRUE(log.empty());

    // Back on while still overlapping: the same pair enters again, once.
    trigger.GetComponent<BoxCollider>()->SetEnabled(true);
    // Running on for several frames would expose an enter that is repeated in later steps.
    t.Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger.enter:player", "player.enter:trigger"}));

    // Deactivating the node behaves the same way.
    log.clear();
    trigger.SetActive(false);
    t.Frames(3);
    trigger.SetActive(true);
    t.Frames(3);
    // The log was cleared before the deactivation, so an exit sent at that point would fail this
    // comparison too.
    EXPECT_EQ(log, (std::vector<std::string>{"trigger.enter:player", "player.enter:trigger"}));
}

TEST_F(ContactTest, KinematicChildOfAMovingParentEntersATrigger) {
    Node& trigger = MakeBox(t.scene(), "gate", {0, 1, 10}, {4, 2, 0.5f}, true);
    trigger.AddComponent<ContactRecorder>(log);
    Node& carrier = t.scene().CreateNode("carrier");
    // Only the parent is moved. The character's body must follow through its node's world pose,
    // although its local position never changes.
    carrier.AddComponent<FixedMover>(Vec3{0, 0, 8});
    Node& character = carrier.CreateChild("character");
    character.SetLocalPosition({0, 1, 0});
    character.AddComponent<RigidBody>().SetIsKinematic(true);
    character.AddComponent<CapsuleCollider>().SetRadius(0.3f);
    character.AddComponent<ContactRecorder>(log);

    // The carrier reaches the gate (10 m at 8 m/s) within 1.5 s and is past it at 2 s.
    t.Seconds(2.0);
    // The gate spans z = 9.75 to 10.25. With a radius of 0.3 the character touches it at z = 9.45,
    // after about 1.2 s, and leaves at 10.55, after about 1.3 s.
    EXPECT_EQ(Count(log, "gate.enter:character"), 1);
    EXPECT_EQ(Count(log, "character.enter:gate"), 1);
    EXPECT_EQ(Count(log, "gate.exit:character"), 1);
}

TEST_F(ContactTest, ATriggerOnACompoundBodyReportsToThePartAndToTheBody) {
    MakeBox(t.scene(), "coin", {0, 0, 3}, {1, 1, 1}, true).AddComponent<ContactRecorder>(log);
    Node& body = Kinematic("body", {0, 0, 0});
    body.AddComponent<FixedMover>(Vec3{0, 0, 5});
    Node& sensor = body.CreateChild("sensor");
    sensor.SetLocalPosition({0, 0, 1});
    // The sensor gets no RigidBody of its own, so its collider belongs to the body on the parent
    // node.
    sensor.AddComponent<BoxCollider>().SetIsTrigger(true);
    sensor.AddComponent<ContactRecorder>(log);

    // After 0.3 s the body is at z = 1.5 and its sphere ends at 1.75, while the sensor's centre is
    // at 2.5, right on the coin's near face.
    t.Seconds(0.3); // the sensor, 1 m ahead, reaches the coin; the body's own sphere is still short of it
    EXPECT_EQ(Count(log, "sensor.enter:coin"), 1);
    EXPECT_EQ(Count(log, "body.enter:coin"), 1) << "the body's node hears its part's contacts";
    EXPECT_EQ(Count(log, "coin.enter:sensor"), 1);
    EXPECT_EQ(sensor.GetComponent<BoxCollider>()->AttachedRigidBody(), body.GetComponent<RigidBody>());
}

TEST_F(ContactTest, CallbacksMayDestroyDeactivateAndSwitchBodiesDuringDelivery) {
    // Two players enter the same trigger in the same step; the trigger destroys whatever enters.
    Node& trap = MakeBox(t.scene(), "trap", {0, 0, 0}, {4, 2, 2}, true);
    auto& rec = trap.AddComponent<ContactRecorder>(log);
    // Destroys the other node in the middle of delivery, while that player's own enter message is
    // still due.
    rec.onEnter = [](Collider& other) { Destroy(&other.GetNode()); };
    Node& a = Kinematic("a", {-1, 0, 0});
    Node& b = Kinematic("b", {1, 0, 0});
    // A Ref tests false once its node is destroyed. The plain references `a` and `b` can't tell,
    // and must not be used after the frames below.
    const Ref<Node> refA = &a;
    const Ref<Node> refB = &b;
    t.Frames(3);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    // The trap heard both; the destroyed players heard nothing once they were gone.
    EXPECT_EQ(Count(log, "trap.enter:a"), 1);
    EXPECT_EQ(Count(log, "trap.enter:b"), 1);
    EXPECT_EQ(Count(log, "a.enter:trap"), 0);
    EXPECT_EQ(Count(log, "b.enter:trap"), 0);

    // A callback that deactivates its own node and turns the other body dynamic.
    log.clear();
    // Placed 10 m away because the trap still stands at the origin and would destroy a player that
    // enters it.
    Node& door = MakeBox(t.scene(), "door", {0, 0, 10}, {2, 2, 2}, true);
    auto& doorRec = door.AddComponent<ContactRecorder>(log);
    doorRec.onEnter = [&door](Collider& other) {
        door.SetActive(false);
        other.AttachedRigidBody()->SetIsKinematic(false);
    };
    Node& c = Kinematic("c", {0, 0, 10});
    t.Frames(3);
    EXPECT_EQ(Count(log, "door.enter:c"), 1);
    EXPECT_EQ(Count(log, "c.enter:door"), 0) << "the door's collider left the world before c heard it";
    // Taken after the switch to dynamic, when the fall may already have begun. Free fall covers
    // about 1.2 m in the next 0.5 s, well over the 0.5 m asked for.
    const float y0 = c.Position().y;
    t.Seconds(0.5);
    EXPECT_LT(c.Position().y, y0 - 0.5f) << "now dynamic, the body falls";
}

TEST(PhysicsDeterminism, RunsRepeatExactly) {
    // Builds a new runtime on each call, so the second run inherits nothing from the first.
    auto run = [] {
        test::TestRuntime rt;
        MakeBox(rt.scene(), "floor", {0, -0.5f, 0}, {20, 1, 20}, false);
        std::vector<Node*> balls;
        for (int i = 0; i < 6; ++i) {
            Node& n = rt.scene().CreateNode("ball");
            // Each ball is shifted a little from the one below, the last to (1.5, 6.5, 0.5), so
            // they don't form a straight column.
            n.SetLocalPosition({0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
            n.AddComponent<RigidBody>();
            n.AddComponent<SphereCollider>();
            balls.push_back(&n);
        }
        rt.Seconds(3.0);
        std::vector<float> out;
        for (Node* n : balls) {
            const Vec3 p = n->Position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compares without a tolerance: a difference in the last bit of one coordinate fails the test.
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace encore
