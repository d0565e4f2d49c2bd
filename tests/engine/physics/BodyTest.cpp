#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace encore {
namespace {

using test::ContactRecorder;
using test::Count;
using test::MakeBox;

class BodyTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    std::vector<std::string> log;
};

TEST_F(BodyTest, AFallingBodyLandsOnABoxAndReportsTheImpactOnce) {
    MakeBox(t.scene(), "floor", {0, -0.5f, 0}, {10, 1, 10}, false).AddComponent<ContactRecorder>(log);
    Node& ball = t.scene().CreateNode("ball");
    ball.SetLocalPosition({0, 5, 0});
    ball.AddComponent<RigidBody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& rec = ball.AddComponent<ContactRecorder>(log);

    // After 0.5 s of free fall the ball has dropped about g t^2 / 2 = 1.2 m.
    t.Seconds(0.5);
    EXPECT_NEAR(ball.Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_TRUE(log.empty());

    // Three seconds later it rests on the floor's top face (y = 0) with its radius below it.
    t.Seconds(3.0);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(Count(log, "ball.collision:floor"), 1);
    EXPECT_EQ(Count(log, "floor.collision:ball"), 1);
    const Collision& c = rec.lastCollision;
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "the normal points from the floor towards the ball";
    EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the floor approached the falling ball at about 9 m/s";
    EXPECT_FALSE(c.rigidBody) << "the floor is static";
    EXPECT_NEAR(c.point.y, 0.0f, 0.15f); // within one step's penetration of the face
}

TEST_F(BodyTest, ADynamicChildKeepsItsWorldPoseUnderATransformedParent) {
    Node& parent = t.scene().CreateNode("parent");
    parent.SetLocalPosition({10, 2, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vec3{2.0f});
    Node& child = parent.CreateChild("child");
    child.SetLocalPosition({1, 0, 0});
    auto& body = child.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    child.AddComponent<BoxCollider>();
    const Vec3 start = child.Position();

    // At rest with no gravity the body must not drift: the write-back honours the parent's transform.
    t.Seconds(1.0);
    EXPECT_NEAR(glm::distance(child.Position(), start), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(child.LocalPosition(), Vec3{1, 0, 0}), 0.0f, 1e-4f);

    // Moving on its own, the body travels in world space, whatever the parent's rotation and scale.
    body.SetVelocity({0, 0, 1});
    t.Seconds(1.0);
    EXPECT_NEAR(glm::distance(child.Position(), start + Vec3{0, 0, 1}), 0.0f, 0.03f);

    // The parent moves: the physics-driven child keeps its world pose.
    body.SetVelocity({0, 0, 0});
    t.Frames(2);
    const Vec3 before = child.Position();
    parent.SetLocalPosition({0, 0, 0});
    t.Frames(3);
    EXPECT_NEAR(glm::distance(child.Position(), before), 0.0f, 1e-3f);
}

TEST_F(BodyTest, APoseSetByCodeIsHonouredAtTheNextStep) {
    Node& n = t.scene().CreateNode("crate");
    auto& body = n.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    n.AddComponent<BoxCollider>();
    t.Frames(3);
    n.SetPosition({4, 5, 6});
    t.Frames(3);
    EXPECT_NEAR(glm::distance(body.Position(), Vec3{4, 5, 6}), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(n.Position(), Vec3{4, 5, 6}), 0.0f, 1e-4f);

    // Re-parenting without keeping the world pose moves the body too.
    Node& holder = t.scene().CreateNode("holder");
    holder.SetLocalPosition({0, 10, 0});
    n.SetParent(&holder, false);
    t.Frames(3);
    EXPECT_NEAR(glm::distance(body.Position(), Vec3{4, 15, 6}), 0.0f, 1e-4f);
}

TEST(BodyForces, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        Vec3 input;
        float mass;
        Vec3 velocityAfterOneStep;
    };
    const Case cases[] = {
        {ForceMode::VelocityChange, {3, 0, 0}, 2.0f, {3, 0, 0}},
        {ForceMode::Impulse, {3, 0, 0}, 2.0f, {1.5f, 0, 0}},
        {ForceMode::Acceleration, {50, 0, 0}, 2.0f, {1, 0, 0}}, // 50 m/s^2 over 0.02 s
        {ForceMode::Force, {50, 0, 0}, 2.0f, {0.5f, 0, 0}},     // 25 m/s^2 over 0.02 s
    };
    for (const Case& c : cases) {
        test::TestRuntime rt;
        Node& n = rt.scene().CreateNode("body");
        auto& body = n.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetMass(c.mass);
        n.AddComponent<SphereCollider>();
        auto& world = rt.runtime.GetService<PhysicsWorld>();
        body.AddForce(c.input, c.mode);
        world.Step();
        EXPECT_NEAR(glm::distance(body.Velocity(), c.velocityAfterOneStep), 0.0f, 1e-4f) << static_cast<int>(c.mode);
        // Forces and accelerations act for one step only: the next step keeps the velocity.
        world.Step();
        EXPECT_NEAR(body.Velocity().x, c.velocityAfterOneStep.x, 1e-4f);
    }
}

TEST_F(BodyTest, GravityFrozenAxesAndDrag) {
    // Gravity on, one axis frozen: the body falls but cannot move sideways.
    Node& n = t.scene().CreateNode("frozen");
    auto& body = n.AddComponent<RigidBody>();
    body.SetConstraints(kFreezePositionX | kFreezeRotation);
    n.AddComponent<SphereCollider>();
    body.SetVelocity({5, 0, 5});
    t.Seconds(1.0);
    EXPECT_NEAR(n.Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(n.Position().z, 5.0f, 0.05f);
    EXPECT_LT(n.Position().y, -4.0f);
    EXPECT_NEAR(math::Angle(n.Rotation(), math::kIdentity), 0.0f, 1e-3f);

    // Gravity off: the velocity stays, until drag scales it by 1 / (1 + drag * 0.02) per step.
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 2});
    auto& world = t.runtime.GetService<PhysicsWorld>();
    world.Step();
    EXPECT_NEAR(body.Velocity().z, 2.0f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f);
    body.SetDrag(1.0f);
    world.Step();
    EXPECT_NEAR(body.Velocity().z, 2.0f / 1.02f, 1e-3f);
}

TEST_F(BodyTest, SwitchingKinematicAtRunTime) {
    Node& n = t.scene().CreateNode("character");
    n.SetLocalPosition({0, 3, 0});
    auto& body = n.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    n.AddComponent<CapsuleCollider>();
    t.Seconds(0.5);
    EXPECT_FLOAT_EQ(n.Position().y, 3.0f) << "kinematic bodies ignore gravity";

    body.SetIsKinematic(false);
    t.Seconds(0.5);
    EXPECT_LT(n.Position().y, 2.0f);

    body.SetIsKinematic(true);
    n.SetPosition({0, 10, 0});
    t.Seconds(0.5);
    EXPECT_FLOAT_EQ(n.Position().y, 10.0f);
    EXPECT_FLOAT_EQ(body.Position().y, 10.0f);
}

// A kinematic body three levels down follows every change up its chain at the next step, and
// stays put (to the bit) while nothing changes.
TEST_F(BodyTest, AKinematicBodyFollowsEveryChangeUpItsChain) {
    Node& carrier = t.scene().CreateNode("carrier");
    Node& holder = carrier.CreateChild("holder");
    Node& n = holder.CreateChild("character");
    n.SetLocalPosition({0, 1, 0});
    auto& body = n.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    n.AddComponent<SphereCollider>().SetRadius(0.3f);
    Node& elsewhere = t.scene().CreateNode("elsewhere");
    elsewhere.SetLocalPosition({0, 0, -7});
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    const std::function<void()> changes[] = {
        [] {},
        [&] { carrier.SetLocalPosition({3, 0, 0}); },
        [&] { holder.SetLocalEulerAngles({0, 0, 90}); },
        [&] { carrier.SetLocalScale(Vec3{2.0f}); },
        [&] { n.SetLocalPosition({0, 2, 1}); },
        [&] { holder.SetParent(&elsewhere, false); },
        [&] { elsewhere.SetLocalPosition({0, 4, -7}); },
        [] {},
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        world.Step();
        const Vec3 want = n.Position();
        EXPECT_NEAR(glm::length(body.Position() - want), 0.0f, 1e-5f) << "change " << i;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(want + Vec3{0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit)) << "change " << i;
        EXPECT_EQ(hit.rigidBody, &body) << "change " << i;
    }
}

} // namespace
} // namespace encore
