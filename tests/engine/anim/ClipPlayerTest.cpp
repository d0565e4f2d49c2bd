/*
 * Plays clips on a small node tree and compares the resulting local transforms with values worked
 * out from the keys. The fixture's tests go through ClipPlayer, which picks a clip by name and
 * moves it on by Advance or by runtime frames. The last test uses ClipBinding alone: Bind resolves
 * curve paths to nodes below the model, and Apply writes the pose for a given time and weight.
 */
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace encore {
namespace {

// "Default" loops a half turn of "Body/Head" and a bounce of the model; "Taunt" scales once.
std::shared_ptr<AnimationClip> Clip(const char* name, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->loop = loop;
    return clip;
}

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto idle = Clip("Default", true);
        // Paths start at the player's node, so an empty path is the model itself. "Missing/Node"
        // matches nothing and must not disturb the other curves.
        idle->curves = {
            {"Body/Head", ClipProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 180, 0}}}},
            {"", ClipProperty::Position, {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}}},
            {"Missing/Node", ClipProperty::Position, {{0.0f, {9, 9, 9}}}},
        };
        auto taunt = Clip("Taunt", false);
        taunt->curves = {{"Body", ClipProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}}}};
        player = &model.AddComponent<ClipPlayer>();
        player->AddClip(idle);
        player->AddClip(taunt);
    }
    // `t` has to stay the first member: the nodes below are created in its scene by their
    // initializers, which run in declaration order and before SetUp.
    test::TestRuntime t;
    Node& model = t.scene().CreateNode("fan");
    Node& body = model.CreateChild("Body");
    Node& head = body.CreateChild("Head");
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, LoopingClipWrapsAndInterpolatesRotationsAsRotations) {
    ASSERT_TRUE(player->Play("Default"));
    // 0.25 s is half way to the key at 0.5 s, so y is 0.5, and a quarter of the 180 degree turn is
    // 45.
    player->Advance(0.25f);
    EXPECT_NEAR(model.LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(head.LocalEulerAngles().y, 45.0f, 1e-2f);
    player->Advance(1.0f); // 1.25 s wraps to 0.25 s
    EXPECT_NEAR(model.LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(head.LocalEulerAngles().y, 45.0f, 1e-2f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1.0f); // nothing else moved
}

TEST_F(ClipPlayerTest, OneShotClipHoldsItsLastPoseAndStops) {
    ASSERT_TRUE(player->Play("Taunt"));
    t.Seconds(0.5);
    // Half way from 1 to 3 is 2. The tolerance covers about one frame, which changes the scale by
    // 2/60, roughly 0.033.
    EXPECT_NEAR(body.LocalScale().x, 2.0f, 0.05f);
    t.Seconds(1.0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(body.LocalScale().y, 3.0f);
    EXPECT_EQ(player->CurrentClip(), "Taunt");
}

TEST_F(ClipPlayerTest, UnknownClipKeepsTheCurrentOneAndADestroyedTargetIsSkipped) {
    ASSERT_TRUE(player->Play("Default"));
    EXPECT_FALSE(player->Play("Cheering"));
    EXPECT_EQ(player->CurrentClip(), "Default");
    // The refused Play leaves exactly one log line and does not interrupt "Default".
    EXPECT_EQ(t.logs.size(), 1u);
    Destroy(&head);
    player->Advance(0.5f); // the bound head is gone: no fault, the rest still plays
    // 0.5 s is the top key of the bounce, so y = 1 shows that the model's own curve still ran.
    EXPECT_NEAR(model.LocalPosition().y, 1.0f, 1e-5f);
}

TEST(ClipBinding, AStarSegmentDrivesThatPathUnderEveryChild) {
    test::TestRuntime t;
    Node& model = t.scene().CreateNode("guitarist");
    Node& looks = model.CreateChild("Looks");
    Node* arms[3];
    // The star stands for the three Look nodes, each of which has its own Arm to be driven.
    for (int i = 0; i < 3; ++i) arms[i] = &looks.CreateChild("Look" + std::to_string(i)).CreateChild("Arm");
    looks.CreateChild("Empty"); // a child without the rest of the path binds nothing
    Node& other = model.CreateChild("Other").CreateChild("Arm");
    AnimationClip clip;
    clip.name = "Wave";
    clip.length = 1.0f;
    clip.curves = {{"Looks/*/Arm", ClipProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}}}};
    ClipBinding binding;
    binding.Bind(clip, model);
    // Time 0.5 s at full weight: half of the 90 degree turn is 45 on every matched arm. The arm
    // under "Other" lies outside the path and keeps 0.
    binding.Apply(0.5f, 1.0f);
    for (Node* arm : arms) EXPECT_NEAR(arm->LocalEulerAngles().z, 45.0f, 1e-2f);
    EXPECT_NEAR(other.LocalEulerAngles().z, 0.0f, 1e-4f);
}

} // namespace
} // namespace encore
