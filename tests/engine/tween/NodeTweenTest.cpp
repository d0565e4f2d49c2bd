/*
 * Runs tweens on scene nodes through simulated frames, 60 to the second, and reads the transforms
 * back at moments where the result can be worked out by hand. The fixture supplies a runtime, a
 * parent and its child; a test starts tweens on them, advances time with t.Frames() and compares.
 * Ease::Linear is set wherever a value is read part-way, so the expected numbers are plain
 * proportions of time. The later tests turn to lifetime: what destroying a node or killing its
 * tweens leaves behind, and whether repeated path tweens allocate.
 */
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

// Compares per component with a tolerance of 0.001, which leaves room for float rounding over many
// frames; what names the moment in the failure message.
void ExpectVec(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class NodeTweenTest : public ::testing::Test {
protected:
    // Must stay the first member: parent and node are initialised from its scene, and members are
    // built in declaration order.
    test::TestRuntime t;
    Node& parent = t.scene().CreateNode("parent");
    Node& node = parent.CreateChild("node");
    // The parent sits 10 units off the origin so that the child's local and world positions
    // differ; a tween that mixed up the two spaces would miss by 10 in x. Tests that want them
    // equal move the parent back first.
    void SetUp() override { parent.SetLocalPosition({10, 0, 0}); }
};

TEST_F(NodeTweenTest, MovesInWorldOrLocalSpaceAndOnOneAxis) {
    TweenMove(node, {10, 0, 4}, 1.0f).SetEase(Ease::Linear);
    t.Frames(30);
    ExpectVec(node.LocalPosition(), {0, 0, 2}, "world move, halfway");
    t.Frames(30);
    ExpectVec(node.Position(), {10, 0, 4}, "world move, end");

    TweenLocalMove(node, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    t.Frames(30);
    ExpectVec(node.LocalPosition(), {0, 0, 0}, "local move");

    // One axis moves; another tween owns the others at the same time.
    TweenLocalMoveY(node, 2.0f, 1.0f).SetEase(Ease::Linear);
    // Axis 0 is x. Both tweens write to the same position, so neither may disturb the other's
    // component: after half a second x is 1.5 of 3 and y is 1 of 2.
    TweenLocalMoveAxis(node, 0, 3.0f, 1.0f).SetEase(Ease::Linear);
    t.Frames(30);
    ExpectVec(node.LocalPosition(), {1.5f, 1.0f, 0}, "axis moves");
}

TEST_F(NodeTweenTest, ScalesUniformly) {
    // One loop out from 1 to 3 and one back, 60 frames each, so frame 90 is the middle of the way
    // back and reads 2 again.
    TweenScale(node, 3.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    t.Frames(30);
    ExpectVec(node.LocalScale(), {2, 2, 2}, "halfway out");
    t.Frames(60);
    ExpectVec(node.LocalScale(), {2, 2, 2}, "halfway back");
    t.Frames(30);
    ExpectVec(node.LocalScale(), {1, 1, 1}, "back");
}

TEST_F(NodeTweenTest, RotationsTakeTheShortestArcOrTheFullWay) {
    struct Case {
        Vec3 start, end;
        RotateMode mode;
        float halfYaw; // yaw read back at half time
    };
    const Case cases[] = {
        {{0, 10, 0}, {0, 350, 0}, RotateMode::Shortest, 0.0f},   // through 0, not 180
        {{0, 10, 0}, {0, 350, 0}, RotateMode::FullWay, 180.0f},  // every degree in between
        {{0, 0, 0}, {0, 360, 0}, RotateMode::FullWay, 180.0f},   // a whole turn
        {{0, 90, 0}, {0, -270, 0}, RotateMode::FullWay, 270.0f}, // backwards, 360 degrees
    };
    for (const Case& c : cases) {
        node.SetLocalEulerAngles(c.start);
        Tween tw = TweenLocalRotate(node, c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        t.Frames(30);
        // DeltaAngle measures on the circle, so a yaw of 359.99 passes for 0. In the last case
        // half of -360 from 90 gives -90, the same yaw as 270.
        EXPECT_NEAR(math::DeltaAngle(node.LocalEulerAngles().y, c.halfYaw), 0.0f, 0.05f)
            << c.start.y << " -> " << c.end.y;
        t.Frames(30);
        // Compares orientations, not Euler numbers, because an end such as 360 or -270 degrees may
        // read back as a different number for the same rotation.
        EXPECT_NEAR(math::Angle(node.LocalRotation(), math::Euler(c.end)), 0.0f, 0.05f);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(NodeTweenTest, SpinWithRestartLoopsStartsEachLoopFromTheStartRotation) {
    node.SetLocalEulerAngles({0, 30, 0});
    TweenLocalRotate(node, {0, 390, 0}, 2.0f, RotateMode::FullWay).SetEase(Ease::Linear).SetLoops(-1);
    t.Frames(150); // 2.5 s: a quarter into the second loop
    // A loop turns 360 degrees in 2 s, so 0.5 s adds 90 to the start yaw of 30.
    EXPECT_NEAR(node.LocalEulerAngles().y, 120.0f, 0.05f);
}

TEST_F(NodeTweenTest, JumpArcsOverTheStraightMove) {
    parent.SetLocalPosition({0, 0, 0});
    TweenJump(node, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    struct Step {
        int frames;
        Vec3 expected;
    };
    // Two jumps share 60 frames, so the tops fall on frames 15 and 45 and the landings on 30 and
    // 60, while x gains one unit every 15 frames.
    const Step steps[] = {{15, {1, 2, 0}}, {15, {2, 0, 0}}, {15, {3, 2, 0}}, {15, {4, 0, 0}}};
    for (const Step& s : steps) {
        t.Frames(s.frames);
        ExpectVec(node.Position(), s.expected, "jump");
    }
}

TEST_F(NodeTweenTest, PathsMoveAtConstantSpeedAndCanClose) {
    parent.SetLocalPosition({0, 0, 0});
    // Open: (0,0,0) -> (3,0,0) -> (3,0,1), 4 units long.
    TweenPath(node, {{3, 0, 0}, {3, 0, 1}}, 1.0f).SetEase(Ease::Linear);
    // 45 of 60 frames cover 3 of the 4 units, which is exactly the corner. With equal time per leg
    // the node would already be half way along the second one.
    t.Frames(45);
    ExpectVec(node.Position(), {3, 0, 0}, "three quarters of the length");
    t.Frames(15);
    ExpectVec(node.Position(), {3, 0, 1}, "end");

    // Closed: (0,0,0) -> (3,0,0) -> (3,0,4) -> back, 3 + 4 + 5 units in 72 frames (1 unit in 6).
    node.SetPosition({0, 0, 0});
    TweenPath(node, {{3, 0, 0}, {3, 0, 4}}, 1.2f, {PathType::Linear, true, -1.0f}).SetEase(Ease::Linear);
    // 57 frames cover 9.5 units: 3 and 4 for the first two sides, then 2.5 of the 5-unit closing
    // side.
    t.Frames(57);
    ExpectVec(node.Position(), {1.5f, 0, 2.0f}, "half way back to the start");
    t.Frames(15);
    ExpectVec(node.Position(), {0, 0, 0}, "closed at the start");
}

TEST_F(NodeTweenTest, CatmullRomPassesThroughItsPointsAndLooksAhead) {
    parent.SetLocalPosition({0, 0, 0});
    bool passed = false;
    Tween tw = TweenPath(node, {{2, 0, 2}, {4, 0, 0}}, 1.0f, {PathType::CatmullRom, false, 0.01f})
                   .SetEase(Ease::Linear)
                   .OnUpdate([&] {
                       // The position is sampled once per update, hence a radius of 0.05 instead
                       // of equality.
                       if (math::Distance(node.Position(), {2, 0, 2}) < 0.05f) passed = true;
                   });
    t.Frames(30);
    // Symmetric path: half the length is the middle point, where the curve heads along +X
    // (the look-ahead chord bends a few degrees with the curve).
    ExpectVec(node.Position(), {2, 0, 2}, "middle point");
    EXPECT_NEAR(math::Angle(node.Forward(), math::kRight), 0.0f, 10.0f);
    t.Frames(30);
    ExpectVec(node.Position(), {4, 0, 0}, "end");
    EXPECT_TRUE(passed);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(NodeTweenTest, DestroyedNodeKillsItsTweens) {
    bool killed = false;
    TweenMove(node, {0, 5, 0}, 1.0f).OnKill([&] { killed = true; });
    Tween seq = NewSequence().Append(TweenScale(node, 2.0f, 1.0f));
    t.Frames(5);
    // The child goes with its parent, so this covers targets destroyed indirectly. The sequence is
    // given no target itself and ends through the scale tween it holds. Neither node may be used
    // after this.
    Destroy(&parent);
    t.Frames(1);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(NodeTweenTest, KillTweensOnANodeLeavesItWhereItIs) {
    TweenScale(node, 2.0f, 1.0f).SetEase(Ease::Linear);
    t.Frames(30);
    // The result counts the tweens killed. Killing does not complete, so the scale stays half way
    // from 1 to 2.
    EXPECT_EQ(KillTweens(node), 1);
    t.Frames(30);
    ExpectVec(node.LocalScale(), {1.5f, 1.5f, 1.5f}, "stays");
}

TEST_F(NodeTweenTest, PathTweensStartedAgainAndAgainReuseTheirLists) {
    parent.SetLocalPosition({0, 0, 0});
    // Built outside round() so that filling these vectors does not count as an allocation of the
    // tweens.
    const std::vector<Vec3> curve{{2, 0, 2}, {4, 0, 0}, {6, 0, 2}};
    const std::vector<Vec3> line{{1, 0, 0}};
    const auto round = [&] {
        // Plain tweens first take the records the last round's paths ended in; then a curved
        // leg and a short hop overlap, end, and the next round starts anew.
        TweenScale(node, {1, 1, 1}, 0.1f);
        TweenScale(parent, {1, 1, 1}, 0.1f);
        TweenPath(node, curve, 0.5f, {PathType::CatmullRom, false, -1.0f});
        TweenPath(parent, line, 0.25f);
        // Outlasts the longest tween of the round, which takes 30 frames, so nothing is still
        // running when the next round starts.
        t.Frames(40);
    };
    round(); // the first round grows the lists
    const std::uint64_t before = test::AllocationCount();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // The curve's points are world positions, so its end holds although the parent has moved to x
    // = 1. From the second round on the hop starts where it ends, a path of no length.
    ExpectVec(node.Position(), {6, 0, 2}, "the curve's end");
    ExpectVec(parent.Position(), {1, 0, 0}, "the hop's end");
}

} // namespace
} // namespace encore
