/*
 * Checks which pairs of box, sphere and capsule volumes raise trigger messages when the physics
 * world steps. A table of cases builds a kinematic body and a static collider through AddShape,
 * makes one of the two a trigger, steps once and compares the log that both nodes' recorders write
 * to. A separate test walks one pair through several positions, because what a touching pair
 * reports depends on whether it had entered before. Positions and sizes are multiples of 1/16,
 * which floats hold exactly, so the touching cases of unturned shapes start from exact numbers.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using test::ContactRecorder;

// A volume: a box of edge `a`, a sphere of radius `a`, or a capsule of radius `a` and height `b`
// along axis `direction`.
struct Shape {
    ColliderShapeType type;
    float a;
    float b = 0;
    // Read for capsules only, like `b`; 0 is the X axis and 1 the Y axis, as kPillX and kPill
    // below use them.
    int direction = 1;
};

// Returns the collider as its base type, so a caller can set the trigger flag without knowing
// which shape was added.
Collider& AddShape(Node& n, const Shape& s) {
    switch (s.type) {
    case ColliderShapeType::Box: {
        auto& box = n.AddComponent<BoxCollider>();
        // The single value fills all three sides, so the boxes here are cubes and reach a / 2 from
        // their centre.
        box.SetSize(Vec3{s.a});
        return box;
    }
    case ColliderShapeType::Sphere: {
        auto& sphere = n.AddComponent<SphereCollider>();
        sphere.SetRadius(s.a);
        return sphere;
    }
    // Leaves the switch for the capsule code below, which gives each path a return value. A shape
    // type without a case of its own would also be built as a capsule.
    case ColliderShapeType::Capsule: break;
    }
    auto& capsule = n.AddComponent<CapsuleCollider>();
    capsule.SetRadius(s.a);
    // The height includes both round ends: with radius 0.25 and height 2 the capsule stops at 1
    // from its centre, and its end spheres are centred at 0.75.
    capsule.SetHeight(s.b);
    capsule.SetDirection(s.direction);
    return capsule;
}

// A kinematic "mover" at the origin and a static "other" placed at `position`, turned by
// `euler` degrees; one of the two is a trigger. One step tells whether the pair entered.
struct ShapeCase {
    const char* name;
    Shape mover;
    Shape other;
    Vec3 position;
    Vec3 euler;
    bool enters;
    // Selects which of the two is the trigger: the other collider gets the opposite flag, so a
    // case has exactly one.
    bool moverIsTrigger = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class TriggerShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TriggerShapeTable, EntersOnlyWhenTheVolumesOverlap) {
    const ShapeCase& tc = GetParam();
    test::TestRuntime t;
    std::vector<std::string> log;
    Node& mover = t.scene().CreateNode("mover");
    // Forces do not move a kinematic body, so the pair is tested at the positions given in the
    // case.
    mover.AddComponent<RigidBody>().SetIsKinematic(true);
    AddShape(mover, tc.mover).SetIsTrigger(tc.moverIsTrigger);
    mover.AddComponent<ContactRecorder>(log);
    Node& other = t.scene().CreateNode("other");
    other.SetLocalPosition(tc.position);
    other.SetLocalEulerAngles(tc.euler);
    AddShape(other, tc.other).SetIsTrigger(!tc.moverIsTrigger);
    other.AddComponent<ContactRecorder>(log);
    t.runtime.GetService<PhysicsWorld>().Step();
    // Both nodes are told, the mover first, whichever of them holds the trigger. Comparing the
    // whole log also catches a message that is doubled or of another kind.
    const std::vector<std::string> entered{"mover.enter:other", "other.enter:mover"};
    EXPECT_EQ(log, tc.enters ? entered : std::vector<std::string>{}) << tc.name;
}

constexpr Shape kBox{ColliderShapeType::Box, 1.0f};
constexpr Shape kBall{ColliderShapeType::Sphere, 0.5f};
constexpr Shape kPill{ColliderShapeType::Capsule, 0.25f, 2.0f};       // along Y, ends at y = ±1
constexpr Shape kPillX{ColliderShapeType::Capsule, 0.25f, 2.0f, 0};   // along X
const Vec3 kStraight{0.0f};

// Near misses are chosen so that bounding boxes alone would give the wrong answer. A ball at
// (0.875, 0.875) is 0.53 from the box edge at (0.5, 0.5), more than its radius of 0.5, though the
// bounds overlap; at (0.75, 0.75) the distance is 0.35 and it enters. A box turned by 45 degrees
// reaches 0.707 along X, so two boxes meet at 1.125 but not at 1.25, the limit being 1.207.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerShapeTable,
    ::testing::Values(
        ShapeCase{"sphere into a box face", kBall, kBox, {0.875f, 0, 0}, kStraight, true},
        ShapeCase{"sphere touching a box face", kBall, kBox, {1.0f, 0, 0}, kStraight, false},
        ShapeCase{"sphere into a box edge", kBall, kBox, {0.75f, 0.75f, 0}, kStraight, true},
        ShapeCase{"sphere short of a box edge", kBall, kBox, {0.875f, 0.875f, 0}, kStraight, false},
        ShapeCase{"sphere against a turned box corner", kBall, kBox, {1.125f, 0, 0}, {0, 45, 0}, true},
        ShapeCase{"sphere short of the box unturned", kBall, kBox, {1.125f, 0, 0}, kStraight, false},
        ShapeCase{"box into a box face", kBox, kBox, {0.875f, 0, 0}, kStraight, true},
        ShapeCase{"box touching a box face", kBox, kBox, {1.0f, 0, 0}, kStraight, false},
        ShapeCase{"box touching a box edge", kBox, kBox, {1.0f, 1.0f, 0}, kStraight, false},
        ShapeCase{"box touching a box corner", kBox, kBox, {1.0f, 1.0f, 1.0f}, kStraight, false},
        ShapeCase{"turned box corner into a box face", kBox, kBox, {1.125f, 0, 0}, {0, 45, 0}, true},
        ShapeCase{"turned box corner short of a box face", kBox, kBox, {1.25f, 0, 0}, {0, 45, 0}, false},
        ShapeCase{"box turned two ways, edges crossing", kBox, kBox, {0, 1.25f, 0}, {45, 0, 45}, true},
        ShapeCase{"box turned two ways, just apart", kBox, kBox, {0, 1.5f, 0}, {45, 0, 45}, false},
        ShapeCase{"capsule side into a box", kPill, kBox, {0.625f, 0, 0}, kStraight, true},
        ShapeCase{"capsule side touching a box", kPill, kBox, {0.75f, 0, 0}, kStraight, false},
        ShapeCase{"capsule end into a box", kPill, kBox, {0, 1.375f, 0}, kStraight, true},
        ShapeCase{"capsule end touching a box", kPill, kBox, {0, 1.5f, 0}, kStraight, false},
        ShapeCase{"capsule end into a box edge", kPill, kBox, {0.625f, 1.375f, 0}, kStraight, true},
        ShapeCase{"capsule end short of a box edge", kPill, kBox, {0.6875f, 1.4375f, 0}, kStraight, false},
        ShapeCase{"capsule through a turned box", kPillX, kBox, {0, 0.75f, 0}, {0, 30, 45}, true},
        ShapeCase{"capsule beside a turned box", kPillX, kBox, {0, 1.0f, 0}, {0, 0, 45}, false},
        ShapeCase{"capsules side by side, overlapping", kPill, kPill, {0.375f, 0, 0}, kStraight, true},
        ShapeCase{"capsules side by side, touching", kPill, kPill, {0.5f, 0, 0}, kStraight, false},
        ShapeCase{"capsules crossing", kPill, kPillX, {0, 0.5f, 0.375f}, kStraight, true},
        ShapeCase{"capsules crossing apart", kPill, kPillX, {0, 0.5f, 0.625f}, kStraight, false},
        ShapeCase{"capsule end into a sphere", kPill, kBall, {0, 1.375f, 0}, kStraight, true},
        ShapeCase{"capsule end touching a sphere", kPill, kBall, {0, 1.5f, 0}, kStraight, false},
        ShapeCase{"spheres overlapping", kBall, kBall, {0.875f, 0, 0}, kStraight, true},
        ShapeCase{"spheres touching", kBall, kBall, {1.0f, 0, 0}, kStraight, false},
        ShapeCase{"trigger on the body into a solid box", kBall, kBox, {0.875f, 0, 0}, kStraight, true, true},
        ShapeCase{"trigger on the body touching a solid box", kBall, kBox, {1.0f, 0, 0}, kStraight, false, true}));

TEST(TriggerShapes, TouchingKeepsAPairThatEnteredAndApartEndsIt) {
    test::TestRuntime t;
    std::vector<std::string> log;
    Node& mover = t.scene().CreateNode("mover");
    mover.AddComponent<RigidBody>().SetIsKinematic(true);
    AddShape(mover, kBall);
    // The gate gets no recorder, so each event adds one line to the log, not two.
    mover.AddComponent<ContactRecorder>(log);
    Node& gate = t.scene().CreateNode("gate");
    AddShape(gate, kBox).SetIsTrigger(true);
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    // Ball and box each reach 0.5, so they touch at a distance of 1, overlap by 0.125 at 0.875 and
    // are 0.125 apart at 1.125. The first position shows that touching alone does not enter, and
    // the second visit to -0.875 that a pair still inside does not enter again.
    for (const float x : {-1.0f, -0.875f, -1.0f, -0.875f, -1.0f, -1.125f, -1.0f}) {
        mover.SetLocalPosition({x, 0, 0});
        world.Step();
    }
    // In at -0.875; touching at -1 stays; apart at -1.125 ends it; touching again does not enter.
    EXPECT_EQ(log, (std::vector<std::string>{"mover.enter:gate", "mover.exit:gate"}));
}

} // namespace
} // namespace encore
