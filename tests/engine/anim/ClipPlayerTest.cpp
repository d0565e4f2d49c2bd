/*
 * Covers clip playback at two levels. The fixture tests drive a ClipPlayer, which picks a clip by
 * name and moves it on through Advance or the runtime's frames; the ClipBinding tests bind a clip
 * to a node tree directly and apply it at chosen times. In both, curves reach nodes by path
 * relative to the model, so a tree must be built before the clip is bound to it.
 */
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace encore {
namespace {

// "Default" loops a half turn of "Body/Head" and a bounce of the model; "Taunt" scales once.
std::shared_ptr<AnimationClip> Clip(const char* name, bool loop) {
    // The length is fixed at 1 s, so key times in these tests also read as fractions of the clip.
    // Curves are left for the caller to fill in.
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
        // An empty path means the model itself. The "Missing/Node" curve matches no node in the
        // tree and must not disturb the other two.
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
    // The declaration order matters: the references below are initialised from `t` and from each
    // other, and all of them are ready before SetUp runs.
    test::TestRuntime t;
    Node& model = t.scene().CreateNode("fan");
    Node& body = model.CreateChild("Body");
    Node& head = body.CreateChild("Head");
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, LoopingClipWrapsAndInterpolatesRotationsAsRotations) {
    ASSERT_TRUE(player->Play("Default"));
    // A quarter of the 180 degree turn is 45, and 0.25 s is half way to the bounce's top key at
    // 0.5 s, which gives y = 0.5.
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
    // Time comes from the runtime's frames here and not from Advance. The scale grows by 2 per
    // second, so the tolerance of 0.05 allows the clip to be 0.025 s off.
    t.Seconds(0.5);
    EXPECT_NEAR(body.LocalScale().x, 2.0f, 0.05f);
    // 1.5 s have passed in total, beyond the 1 s length. The last key's scale stays, and the
    // clip's name is still reported after it stopped.
    t.Seconds(1.0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(body.LocalScale().y, 3.0f);
    EXPECT_EQ(player->CurrentClip(), "Taunt");
}

TEST_F(ClipPlayerTest, UnknownClipKeepsTheCurrentOneAndADestroyedTargetIsSkipped) {
    ASSERT_TRUE(player->Play("Default"));
    EXPECT_FALSE(player->Play("Cheering"));
    EXPECT_EQ(player->CurrentClip(), "Default");
    // The one line comes from the unknown name. The exact count also requires that the unmatched
    // "Missing/Node" path logs nothing.
    EXPECT_EQ(t.logs.size(), 1u);
    // Destroyed after Play, so the running clip has already been given this node as a target.
    Destroy(&head);
    player->Advance(0.5f); // the bound head is gone: no fault, the rest still plays
    EXPECT_NEAR(model.LocalPosition().y, 1.0f, 1e-5f);
}

TEST(ClipBinding, AStarSegmentDrivesThatPathUnderEveryChild) {
    test::TestRuntime t;
    Node& model = t.scene().CreateNode("guitarist");
    Node& looks = model.CreateChild("Looks");
    Node* arms[3];
    for (int i = 0; i < 3; ++i) arms[i] = &looks.CreateChild("Look" + std::to_string(i)).CreateChild("Arm");
    looks.CreateChild("Empty"); // a child without the rest of the path binds nothing
    // Has the right last name but lies outside "Looks", so it must keep its rotation.
    Node& other = model.CreateChild("Other").CreateChild("Arm");
    AnimationClip clip;
    clip.name = "Wave";
    clip.length = 1.0f;
    clip.curves = {{"Looks/*/Arm", ClipProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}}}};
    ClipBinding binding;
    binding.Bind(clip, model);
    // Half way through the turn from 0 to 90 degrees, the single curve must bring all three arms
    // to 45.
    binding.Apply(0.5f, 1.0f);
    for (Node* arm : arms) EXPECT_NEAR(arm->LocalEulerAngles().z, 45.0f, 1e-2f);
    EXPECT_NEAR(other.LocalEulerAngles().z, 0.0f, 1e-4f);
}

// Curves moving the same property through the same keys on several models are evaluated once
// for all of them; every model still ends in the pose its own curve gives, bit for bit, also
// beside keys that differ only in the last bit, and past the few values kept while applying.
TEST(ClipBinding, CurvesSharingTheirKeysPoseEachModelAsItsOwnCurveWould) {
    const std::vector<ClipKeyframe> turn{{0.0f, {0, 0, 0}}, {0.4f, {10, 90, -5}}, {1.0f, {0, 360, 0}}};
    std::vector<ClipKeyframe> nudged = turn;
    // The next float above 0.4. Treating these keys as equal to `turn` would give some fans a
    // slightly wrong pose, which the bit comparison can show.
    nudged[1].time = std::nextafter(0.4f, 1.0f);
    const std::vector<ClipKeyframe> bob{{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}};
    AnimationClip clip;
    clip.name = "Crowd";
    clip.length = 1.0f;
    clip.loop = true;
    for (int fan = 0; fan < 12; ++fan) {
        const std::string path = "Fan" + std::to_string(fan);
        std::vector<ClipKeyframe> own = bob;
        // Fans 0 to 2 peak at 1, fans 3 to 5 at 2, and so on up to 4 for fans 9 to 11.
        own[1].value.y += static_cast<float>(fan / 3); // four kinds of bob, each on three fans
        // Fans 3, 7 and 11 get the nudged keys. With two kinds of turn and four kinds of bob for
        // both position and scale, the 36 curves come down to 10 different ones.
        clip.curves.push_back({path, ClipProperty::Rotation, fan % 4 == 3 ? nudged : turn});
        clip.curves.push_back({path, ClipProperty::Position, own});
        clip.curves.push_back({path, ClipProperty::Scale, own}); // same keys, another property
    }
    test::TestRuntime t;
    Node& together = t.scene().CreateNode("together");
    Node& alone = t.scene().CreateNode("alone");
    for (int fan = 0; fan < 12; ++fan) {
        together.CreateChild("Fan" + std::to_string(fan));
        alone.CreateChild("Fan" + std::to_string(fan));
    }
    ClipBinding all;
    all.Bind(clip, together);
    // The times fall before and after the key at 0.4 s, and past the 1 s end of the looping clip.
    for (float time : {0.1f, 0.45f, 1.7f}) {
        all.Apply(time, 1.0f);
        for (const ClipCurve& curve : clip.curves) {
            // The copy keeps length and loop flag but holds one curve, so there is nothing to
            // share it with. Applying the curves one by one builds up the reference pose under
            // `alone`.
            AnimationClip single = clip;
            single.curves = {curve};
            ClipBinding one;
            one.Bind(single, alone);
            one.Apply(time, 1.0f);
        }
        for (std::size_t i = 0; i < together.ChildCount(); ++i) {
            // Both trees got their children in the same order, so equal indices mean the same fan.
            const Node& a = *together.Child(i);
            const Node& b = *alone.Child(i);
            for (int k = 0; k < 4; ++k) {
                // Comparing bits is stricter than comparing floats, which would accept 0.0 and
                // -0.0 as equal.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a.LocalRotation()[k]), std::bit_cast<std::uint32_t>(b.LocalRotation()[k]))
                    << a.Name() << " at " << time;
            }
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a.LocalPosition()[k]), std::bit_cast<std::uint32_t>(b.LocalPosition()[k]))
                    << a.Name() << " at " << time;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a.LocalScale()[k]), std::bit_cast<std::uint32_t>(b.LocalScale()[k]))
                    << a.Name() << " at " << time;
            }
        }
    }
}

} // namespace
} // namespace encore
