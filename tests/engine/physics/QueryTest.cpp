#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using test::MakeBox;

enum class Query { Raycast, SphereCast, OverlapBox };

struct QueryCase {
    const char* name;
    Query query;
    std::uint32_t mask;
    bool includeTriggers;
    const char* expected; // name of the collider's node found first, "" for none
};

// The scene: ground (layer 8) whose top is y = 0, a pickup trigger (layer 12) floating above it
// at y = 2..3, and a wall (layer 5) off to the side. Every query looks straight down from y = 5.
class QueryTable : public ::testing::TestWithParam<QueryCase> {
protected:
    void SetUp() override {
        MakeBox(t.scene(), "ground", {0, -0.5f, 0}, {10, 1, 10}, false, 8);
        MakeBox(t.scene(), "pickup", {0, 2.5f, 0}, {1, 1, 1}, true, 12);
        MakeBox(t.scene(), "wall", {4, 1, 0}, {1, 2, 1}, false, 5);
    }
    test::TestRuntime t;
};

TEST_P(QueryTable, HonoursLayerMasksAndTriggers) {
    const QueryCase& tc = GetParam();
    std::string found;
    RaycastHit hit;
    switch (tc.query) {
    case Query::Raycast:
        if (Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, tc.mask, hit, tc.includeTriggers)) found = hit.collider->GetNode().Name();
        break;
    case Query::SphereCast:
        if (Physics::SphereCast({0, 5, 0}, 0.25f, {0, -1, 0}, 10, tc.mask, hit, tc.includeTriggers)) {
            found = hit.collider->GetNode().Name();
        }
        break;
    case Query::OverlapBox: {
        // A tall thin box through the ground's top and the pickup, but not the wall.
        const auto all = Physics::OverlapBox({0, 1.5f, 0}, {0.1f, 2.0f, 0.1f}, math::kIdentity, tc.mask, tc.includeTriggers);
        for (Collider* c : all) found += (found.empty() ? "" : ",") + c->GetNode().Name();
        break;
    }
    }
    EXPECT_EQ(found, tc.expected) << tc.name;
}

constexpr std::uint32_t kGround = Physics::LayerBit(8);
constexpr std::uint32_t kPickup = Physics::LayerBit(12);
constexpr std::uint32_t kWall = Physics::LayerBit(5);

INSTANTIATE_TEST_SUITE_P(
    Masks, QueryTable,
    ::testing::Values(QueryCase{"ray, all layers", Query::Raycast, Physics::kAllLayers, true, "pickup"},
                      QueryCase{"ray, triggers skipped", Query::Raycast, Physics::kAllLayers, false, "ground"},
                      QueryCase{"ray, ground only", Query::Raycast, kGround, true, "ground"},
                      QueryCase{"ray, wall only", Query::Raycast, kWall, true, ""},
                      QueryCase{"sphere, all layers", Query::SphereCast, Physics::kAllLayers, true, "pickup"},
                      QueryCase{"sphere, ground only", Query::SphereCast, kGround, true, "ground"},
                      QueryCase{"sphere, nothing", Query::SphereCast, kWall | Physics::LayerBit(20), true, ""},
                      QueryCase{"box, all layers", Query::OverlapBox, Physics::kAllLayers, true, "ground,pickup"},
                      QueryCase{"box, triggers skipped", Query::OverlapBox, Physics::kAllLayers, false, "ground"},
                      QueryCase{"box, pickup only", Query::OverlapBox, kPickup, true, "pickup"},
                      QueryCase{"box, wall only", Query::OverlapBox, kWall, true, ""}));

class QueryTest : public ::testing::Test {
protected:
    test::TestRuntime t;
};

TEST_F(QueryTest, HitsReportPointNormalAndDistance) {
    Node& ground = MakeBox(t.scene(), "ground", {0, -0.5f, 0}, {10, 1, 10}, false, 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -2, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, Vec3{1, 0, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3{0, 1, 0}), 0.0f, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), ground.GetComponent<Collider>());

    ASSERT_TRUE(Physics::SphereCast({1, 5, 0}, 0.5f, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // Too short to reach, or starting inside: no hit.
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, 4.9f, Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::SphereCast({1, -0.5f, 0}, 0.2f, {0, -1, 0}, 0.1f, Physics::kAllLayers, hit));
    EXPECT_FALSE(hit.collider);
}

TEST_F(QueryTest, CollidersFollowTheirNodesPoseAndScale) {
    Node& block = MakeBox(t.scene(), "block", {0, 0, 0}, {1, 1, 1}, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    // Scaled by 4 along Y and moved sideways through a parent: the top is now at y = 2.
    Node& holder = t.scene().CreateNode("holder");
    holder.SetLocalPosition({3, 0, 0});
    block.SetParent(&holder, false);
    block.SetLocalScale({1, 4, 1});
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    // The debug view lists the same world volume.
    std::vector<ColliderDebugShape> shapes;
    t.runtime.GetService<PhysicsWorld>().DebugShapes(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].type, ColliderShapeType::Box);
    EXPECT_NEAR(glm::distance(shapes[0].position, Vec3{3, 0, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(shapes[0].halfExtents, Vec3{0.5f, 2.0f, 0.5f}), 0.0f, 1e-4f);
    EXPECT_TRUE(shapes[0].isStatic);

    // A changed layer matrix or layer is seen by queries too (masks read the node's layer).
    block.SetLayer(7);
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, Physics::LayerBit(0), hit));
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 10, Physics::LayerBit(7), hit));
}

} // namespace
} // namespace encore
