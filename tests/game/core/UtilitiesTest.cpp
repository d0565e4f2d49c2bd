/*
 * Checks three unrelated groups of helpers: node transform setters and queries, the layer mask
 * test, and the tagged logger. The transform tests build nodes in the scene of a runtime that
 * belongs to the fixture, so each starts from a new one. The mask test is a plain table without a
 * runtime. The logger tests redirect the global log sink into a list and force the build kind,
 * both of which the fixture puts back afterwards.
 */
#include "engine/scene/BuildInfo.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "game/core/LayerMaskExtensions.h"
#include "game/core/LayerMaskNo.h"
#include "game/core/Logger.h"
#include "game/core/TransformExtensions.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace encore {
namespace {

using test::ExpectNear;

class TransformExtensionsTest : public ::testing::Test {
protected:
    test::TestRuntime t;
};

TEST_F(TransformExtensionsTest, SetRotationYNinetyOnIdentityIsAPureRightTurn) {
    Node& segment = t.scene().CreateNode("segment");
    TransformExtensions::SetRotation(segment, ParamType::Y, 90.0f);
    // The angle between the two rotations is compared rather than their components, because a
    // quaternion and its negation stand for the same turn.
    EXPECT_LT(math::Angle(segment.Rotation(), math::AngleAxis(90.0f, math::kUp)), 1e-3f);
    ExpectNear(segment.Forward(), math::kRight);
    ExpectNear(segment.Up(), math::kUp);
}

TEST_F(TransformExtensionsTest, SetRotationReplacesOneWorldAngleUnderARotatedParent) {
    Node& parent = t.scene().CreateNode("parent");
    parent.SetEulerAngles({0.0f, 30.0f, 0.0f});
    Node& child = parent.CreateChild("child");
    child.SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    TransformExtensions::SetRotation(child, ParamType::Y, 90.0f);
    // World yaw becomes 90 and the world pitch of 10 stays; the local rotation absorbs the parent.
    ExpectNear(child.EulerAngles(), {10.0f, 90.0f, 0.0f}, 1e-3f);
    // The parent contributes 30 degrees of yaw, so a world yaw of 90 leaves 90 - 30 = 60 for the
    // child.
    ExpectNear(child.LocalEulerAngles(), {10.0f, 60.0f, 0.0f}, 1e-3f);
}

TEST_F(TransformExtensionsTest, OneAxisSettersKeepTheOtherTwoAndIgnoreOtherAxisValues) {
    struct Case {
        const char* what;
        ParamType axis;
        Vec3 scale;      // expected local scale after SetScale(axis, 5)
        Vec3 localEuler; // expected local Euler after SetLocalRotation(axis, 40)
    };
    // The last two rows cast 3 and -1 to the axis type and expect the starting scale and angles
    // back, so an unknown axis must change nothing.
    const Case cases[] = {
        {"X", ParamType::X, {5, 2, 3}, {40, 20, 30}},
        {"Y", ParamType::Y, {1, 5, 3}, {10, 40, 30}},
        {"Z", ParamType::Z, {1, 2, 5}, {10, 20, 40}},
        {"other", static_cast<ParamType>(3), {1, 2, 3}, {10, 20, 30}},
        {"negative", static_cast<ParamType>(-1), {1, 2, 3}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& node = t.scene().CreateNode(c.what);
        node.SetLocalScale({1, 2, 3});
        node.SetLocalEulerAngles({10, 20, 30});
        TransformExtensions::SetScale(node, c.axis, 5.0f);
        TransformExtensions::SetLocalRotation(node, c.axis, 40.0f);
        ExpectNear(node.LocalScale(), c.scale);
        ExpectNear(node.LocalEulerAngles(), c.localEuler, 1e-3f);
        // For X, Y and Z the angle is already 40 from the local setter, so the world setter has to
        // arrive at the same pose without disturbing the other two angles.
        TransformExtensions::SetRotation(node, c.axis, 40.0f); // world: same as local for a root
        ExpectNear(node.EulerAngles(), c.localEuler, 1e-3f);
    }
}

TEST_F(TransformExtensionsTest, LookYToTargetTurnsAboutTheVerticalOnly) {
    Node& fan = t.scene().CreateNode("fan");
    fan.SetPosition({1.0f, 0.0f, 1.0f});
    // Target to the right and far below: only the horizontal direction counts.
    TransformExtensions::LookYToTarget(fan, {4.0f, -20.0f, 1.0f});
    ExpectNear(fan.Forward(), math::kRight);
    ExpectNear(fan.Up(), math::kUp);
    // Behind and to the left.
    TransformExtensions::LookYToTarget(fan, {0.0f, 3.0f, 0.0f});
    ExpectNear(fan.Forward(), math::Normalized(Vec3{-1.0f, 0.0f, -1.0f}));
    // Straight above: no horizontal direction, the node keeps its rotation.
    const Quat before = fan.Rotation();
    // The offset is (0, 9, 0), which has no length once its height is dropped; normalising it
    // would give no usable direction.
    TransformExtensions::LookYToTarget(fan, {1.0f, 9.0f, 1.0f});
    EXPECT_LT(math::Angle(fan.Rotation(), before), 1e-3f);
}

TEST_F(TransformExtensionsTest, GetActiveChildsListsOwnActiveFlagsInChildOrder) {
    Node& group = t.scene().CreateNode("group");
    Node& a = group.CreateChild("a");
    Node& b = group.CreateChild("b");
    Node& c = group.CreateChild("c");
    Node& grandChild = a.CreateChild("grand");
    (void)grandChild;
    // Switching off the middle child shows that the result closes the gap and keeps the order a,
    // c. The grandchild is active but must not be listed, as it is no direct child.
    b.SetActive(false);
    // The group itself inactive: the children's own flags still decide.
    group.SetActive(false);
    EXPECT_EQ(TransformExtensions::GetActiveChilds(group), (std::vector<Node*>{&a, &c}));
    Destroy(&c);
    // No frame runs after Destroy, so a child must drop out of the list as soon as it is marked,
    // not at the end of the frame.
    EXPECT_EQ(TransformExtensions::GetActiveChilds(group), (std::vector<Node*>{&a}));
}

TEST(LayerMaskExtensions, ContainsTestsTheLayersBitModulo32) {
    struct Case {
        std::uint32_t mask;
        int layer;
        bool expected;
    };
    // 512 is bit 9 and 1024 is bit 10, so the first two rows differ by a single position.
    const Case cases[] = {
        {512, 9, true},
        {1024, 9, false},
        {LayerMaskNo::PLAYER | LayerMaskNo::GROUND, 8, true},
        {0xFFFFFFFFu, 31, true},
        {1u << 31, -1, true}, // -1 modulo 32 is 31
        {1u << 9, 41, true},  // 41 modulo 32 is 9
        {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMaskExtensions::Contains(c.mask, c.layer), c.expected) << c.mask << " " << c.layer;
    }
    EXPECT_EQ(LayerMaskNo::GOAL_LINE, 2048u);
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _wasDebug = BuildInfo::IsDebugBuild();
        // The sink captures this fixture, so it must be taken out again before the fixture goes.
        // The text arrives as a view and is copied into a string, which keeps it valid after the
        // call.
        _previous = Log::SetSink([this](LogLevel level, std::string_view m) { lines.emplace_back(level, m); });
    }
    void TearDown() override {
        Log::SetSink(std::move(_previous));
        BuildInfo::OverrideDebugBuild(_wasDebug);
    }
    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    bool _wasDebug = true;
    Log::Sink _previous;
};

TEST_F(LoggerTest, DebugBuildsWriteTaggedLinesAtTheMatchingLevel) {
    // The build kind is forced so that the result does not depend on how the tests themselves were
    // built.
    BuildInfo::OverrideDebugBuild(true);
    Logger::Info("SaveDataManager: Load Data");
    Logger::Warning("w");
    Logger::Error("e");
    const std::vector<std::pair<LogLevel, std::string>> expected{
        {LogLevel::Info, "<color=#0080ff>[INFO]</color> SaveDataManager: Load Data"},
        {LogLevel::Warning, "<color=yellow>[WARNING]</color> w"},
        {LogLevel::Error, "<color=red>[ERROR]</color> e"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(LoggerTest, ReleaseBuildsStaySilent) {
    BuildInfo::OverrideDebugBuild(false);
    Logger::Info("i");
    Logger::Warning("w");
    Logger::Error("e");
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace encore
