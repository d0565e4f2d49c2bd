/*
 * Checks the node tree: how local poses combine into world poses, what reparenting keeps, how
 * nodes are found by path or tag, and how layers and sibling positions are set. Each test builds a
 * small tree in a fresh runtime and reads the result back directly, without running a frame.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using test::ExpectNear;

TEST(Node, WorldPoseComposesThroughParents) {
    test::TestRuntime t;
    Node& parent = t.scene().CreateNode("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(math::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Node& child = parent.CreateChild("child");
    child.SetLocalPosition({0, 0, 1});
    // Parent yaw 90 maps local +Z onto world +X, scaled by 2.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    // SetPosition takes a world position and solves for the local one: (10, 5, 0) minus the
    // parent's (10, 0, 0) is (0, 5, 0), and dividing by the scale of 2 gives 2.5.
    child.SetPosition({10, 5, 0});
    ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
}

TEST(Node, ReparentKeepsOrDropsWorldPose) {
    test::TestRuntime t;
    Node& a = t.scene().CreateNode("a");
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalRotation(math::Euler(0, 90, 0));
    Node& b = t.scene().CreateNode("b");
    b.SetLocalPosition({1, 2, 3});
    // With true, the local pose is recomputed against the new parent so that the world pose stays
    // put.
    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 2, 3});
    EXPECT_NEAR(math::Angle(b.Rotation(), math::kIdentity), 0.0f, 1e-3f);
    // With false, the local values are kept as they are and, without a parent, become the world
    // pose.
    b.SetParent(nullptr, false);
    ExpectNear(b.Position(), b.LocalPosition());
    EXPECT_EQ(b.Parent(), nullptr);
    // A node cannot become its own descendant.
    Node& c = a.CreateChild("c");
    a.SetParent(&c);
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Node, FindByPathAndTag) {
    test::TestRuntime t;
    Node& root = t.scene().CreateNode("Model");
    Node& head = root.CreateChild("Head");
    head.CreateChild("Hat").SetTag("Player");
    // A path searched from a node starts below it, while one searched from the scene starts with
    // the root's name.
    EXPECT_EQ(root.Find("Head/Hat"), head.Child(0));
    EXPECT_EQ(t.scene().Find("Model/Head"), &head);
    EXPECT_EQ(root.Find("Head/Nope"), nullptr);
    EXPECT_EQ(t.runtime.FindWithTag("Player"), head.Child(0));
    // Hat itself is not switched off, but an inactive ancestor is enough to hide it from the tag
    // search.
    head.SetActive(false);
    EXPECT_EQ(t.runtime.FindWithTag("Player"), nullptr);
}

TEST(Node, LayerOutsideRangeIsRefused) {
    test::TestRuntime t;
    Node& n = t.scene().CreateNode("n");
    n.SetLayer(9);
    // The refused value leaves the earlier layer in place and is reported in the log.
    n.SetLayer(40);
    EXPECT_EQ(n.Layer(), 9);
    EXPECT_FALSE(t.logs.empty());
}

TEST(Node, SiblingOrder) {
    test::TestRuntime t;
    Node& p = t.scene().CreateNode("p");
    Node& a = p.CreateChild("a");
    p.CreateChild("b");
    Node& c = p.CreateChild("c");
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.Child(0), &c);
    // Moving c to the front pushes a from index 0 to 1.
    EXPECT_EQ(a.SiblingIndex(), 1);
}

} // namespace
} // namespace encore
