/*
 * Checks that colliders and rigid bodies can be built from JSON fields, and that bad values are
 * reported. RegisterPhysicsData must fill the registry before Load asks for a type by name. One
 * test hands the loaded components to a node and inspects them through their getters and the
 * physics world's debug shapes; the other expects one error for each broken field.
 */
#include "engine/data/DataRegistry.h"
#include "engine/physics/PhysicsData.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include "tests/support/LoadComponent.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using Loaded = test::LoadedComponent;

// Malformed JSON makes parse throw, so it fails the test and never appears among the load errors.
Loaded Load(const DataRegistry& registry, const std::string& type, const char* text) {
    return test::LoadComponent(registry, type, nlohmann::json::parse(text));
}

TEST(PhysicsData, StoredFieldsBuildTheVolumesAndBodies) {
    test::TestRuntime t;
    DataRegistry registry;
    RegisterPhysicsData(registry);

    Loaded box = Load(registry, "BoxCollider", R"({"_center": [0, 1, 0], "_size": [2, 2, 2], "_isTrigger": true})");
    Loaded body = Load(registry, "RigidBody",
                       R"({"_mass": 3, "_isKinematic": true, "_useGravity": false, "_drag": 0.5,
                           "_angularDrag": 0.1, "_constraints": 112})");
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(box.errors.empty()) << box.errors.front();
    ASSERT_TRUE(body.errors.empty()) << body.errors.front();
    Node& n = t.scene().CreateNode("loaded");
    // The node takes over the component, leaving `body.component` moved from. The cast relies on
    // the type name passed to Load above.
    auto& rb = static_cast<RigidBody&>(n.AdoptComponent(std::move(body.component)));
    auto& c = static_cast<BoxCollider&>(n.AdoptComponent(std::move(box.component)));
    EXPECT_TRUE(c.IsTrigger());
    EXPECT_EQ(c.Center(), Vec3(0, 1, 0));
    // The stored 112 must equal the combined rotation flags.
    EXPECT_EQ(rb.Constraints(), kFreezeRotation);
    EXPECT_TRUE(rb.IsKinematic());
    EXPECT_EQ(c.AttachedRigidBody(), &rb);

    std::vector<ColliderDebugShape> shapes;
    t.runtime.GetService<PhysicsWorld>().DebugShapes(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].position, Vec3(0, 1, 0));
    // Half extents are half the stored size: 2 becomes 1 on each axis.
    EXPECT_EQ(shapes[0].halfExtents, Vec3(1, 1, 1));
    EXPECT_TRUE(shapes[0].isKinematic);
}

TEST(PhysicsData, BrokenLimitsAreLoadErrorsNamingTheField) {
    DataRegistry registry;
    RegisterPhysicsData(registry);
    struct Case {
        const char* type;
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {"CapsuleCollider", R"({"_direction": 3})", "_direction"},
        {"SphereCollider", R"({"_radius": -1})", "_radius"},
        {"BoxCollider", R"({"_size": [1, -2, 1]})", "_size"},
        {"RigidBody", R"({"_mass": 0})", "_mass"},
        {"RigidBody", R"({"_isKinematic": "yes"})", "_isKinematic"},
    };
    for (const Case& c : cases) {
        const Loaded l = Load(registry, c.type, c.json);
        // Exactly one error: a bad field must not set off further ones.
        ASSERT_EQ(l.errors.size(), 1u) << c.json;
        EXPECT_NE(l.errors[0].find(std::string("test.json: $.") + c.field), std::string::npos) << l.errors[0];
    }
}

} // namespace
} // namespace encore
