#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraImpulseSource.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

namespace encore::test {
namespace {

constexpr float kPoseTolerance = 1e-3f; ///< how near a blended camera pose must come

struct Rig {
    TestRuntime t;
    Camera* camera;
    CameraBrain* brain;

    Rig() {
        Node& n = t.scene().CreateNode("Main");
        camera = &n.AddComponent<Camera>();
        brain = &n.AddComponent<CameraBrain>();
    }

    VirtualCamera& Vcam(const std::string& name, Vec3 position, float fov, int priority = 10) {
        Node& n = t.scene().CreateNode(name);
        n.SetLocalPosition(position);
        auto& cam = n.AddComponent<VirtualCamera>();
        cam.lens.fieldOfView = fov;
        cam.priority = priority;
        return cam;
    }
};

TEST(CameraBrainTest, FirstCameraIsACutThenNewCamerasBlendWithTheDefaultBlend) {
    Rig r;
    VirtualCamera& a = r.Vcam("A", Vec3{0.0f, 0.0f, 0.0f}, 40.0f);
    r.brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.0f};
    // The first camera the brain ever shows is cut to, whatever the blend.
    r.t.Frames(1);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), &a);
    EXPECT_FALSE(r.brain->IsBlending());
    ExpectNear(r.camera->GetNode().Position(), Vec3(0.0f), kPoseTolerance);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView, 40.0f);

    // A camera enabled later wins a tie of priorities and is blended to over one second.
    VirtualCamera& b = r.Vcam("B", Vec3{10.0f, 0.0f, 0.0f}, 60.0f);
    r.t.Frames(1); // the blend starts here, at weight 0
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(r.brain->IsBlending());
    ExpectNear(r.brain->OutputPosition(), Vec3(0.0f), kPoseTolerance);
    r.t.Frames(30); // half way: an ease-in-out curve is at one half
    ExpectNear(r.brain->OutputPosition(), Vec3{5.0f, 0.0f, 0.0f}, 1e-2f);
    EXPECT_NEAR(r.camera->fieldOfView, 50.0f, 1e-2f);
    r.t.Frames(10); // past the middle the ease-in-out runs ahead of a straight line
    EXPECT_GT(r.brain->OutputPosition().x, 10.0f * 40.0f / 60.0f);
    r.t.Frames(25);
    EXPECT_FALSE(r.brain->IsBlending());
    ExpectNear(r.camera->GetNode().Position(), Vec3{10.0f, 0.0f, 0.0f}, kPoseTolerance);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView, 60.0f);

    // Deactivating the live camera blends back to the remaining one; a zero time is a cut.
    r.brain->defaultBlend.time = 0.0f;
    b.GetNode().SetActive(false);
    r.t.Frames(1);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), &a);
    ExpectNear(r.camera->GetNode().Position(), Vec3(0.0f), kPoseTolerance);
}

TEST(CameraBrainTest, HigherPriorityWinsAndAnInterruptedBlendStartsFromWhatWasShown) {
    Rig r;
    VirtualCamera& low = r.Vcam("Low", Vec3{0.0f, 0.0f, 0.0f}, 60.0f, 5);
    VirtualCamera& high = r.Vcam("High", Vec3{0.0f, 10.0f, 0.0f}, 60.0f, 20);
    r.t.Frames(1);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), &high);
    (void)low;
    r.brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
    high.GetNode().SetActive(false);
    r.t.Frames(31); // half way back down: y = 5
    EXPECT_NEAR(r.brain->OutputPosition().y, 5.0f, 0.1f);
    high.GetNode().SetActive(true);
    r.t.Frames(1); // the new blend starts where the camera was, not at either camera
    EXPECT_NEAR(r.brain->OutputPosition().y, 5.0f, 0.2f);
    r.t.Frames(61);
    EXPECT_NEAR(r.brain->OutputPosition().y, 10.0f, 1e-3f);
}

TEST(CameraBrainTest, FramingBodyKeepsTheDistanceAndDampsEachAxis) {
    Rig r;
    Node& target = r.t.scene().CreateNode("Target");
    VirtualCamera& cam = r.Vcam("Follow", Vec3(0.0f), 60.0f);
    cam.GetNode().SetLocalEulerAngles(Vec3{30.0f, 0.0f, 0.0f});
    auto& body = cam.GetNode().AddComponent<FramingBody>();
    body.cameraDistance = 10.0f;
    body.xDamping = 0.0f;
    body.yDamping = 0.0f;
    body.zDamping = 1.0f;
    cam.follow = &target;
    r.t.Frames(1);
    // Snapped at the start: 10 units back along the view axis, which looks down 30 degrees.
    const Vec3 view = cam.GetNode().Forward();
    ExpectNear(cam.GetNode().Position(), -view * 10.0f, kPoseTolerance);
    ExpectNear(r.camera->GetNode().Position(), -view * 10.0f, kPoseTolerance);

    // A sideways step is followed at once (no x damping); a step along the view axis lags.
    target.SetLocalPosition(Vec3{2.0f, 0.0f, 0.0f});
    r.t.Frames(1);
    EXPECT_NEAR(cam.GetNode().Position().x, 2.0f, 1e-3f);
    target.SetLocalPosition(Vec3{2.0f, 0.0f, 0.0f} + view * 4.0f);
    r.t.Frames(1);
    const float gap = math::Dot(target.Position() - cam.GetNode().Position(), view) - 10.0f;
    EXPECT_GT(gap, 3.0f) << "z damping of one second covers little of the gap in one frame";
    r.t.Seconds(2.0);
    ExpectNear(cam.GetNode().Position(), target.Position() - view * 10.0f, 1e-2f);
}

TEST(CameraBrainTest, ImpulseShakesTheOutputAndDiesOut) {
    Rig r;
    r.Vcam("A", Vec3(0.0f), 60.0f);
    auto& shake = r.t.scene().CreateNode("Shake").AddComponent<CameraImpulseSource>();
    shake.amplitude = 0.5f;
    shake.duration = 0.5f;
    r.t.Frames(1);
    shake.GenerateImpulse(1.0f);
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        r.t.Frames(1);
        largest = std::max(largest, math::Length(r.camera->GetNode().Position()));
        EXPECT_LE(math::Length(r.camera->GetNode().Position()), 0.5f * 1.42f);
    }
    EXPECT_GT(largest, 0.05f);
    r.t.Seconds(0.5);
    EXPECT_FALSE(shake.IsShaking());
    ExpectNear(r.camera->GetNode().Position(), Vec3(0.0f), kPoseTolerance);
}

TEST(CameraBrainTest, BlendWeightsOfEachStyle) {
    struct Case {
        CameraBlendStyle style;
        float t;
        float weight;
    };
    for (const Case c : {Case{CameraBlendStyle::Cut, 0.0f, 1.0f}, Case{CameraBlendStyle::Linear, 0.25f, 0.25f},
                         Case{CameraBlendStyle::EaseInOut, 0.5f, 0.5f}, Case{CameraBlendStyle::EaseInOut, 0.0f, 0.0f},
                         Case{CameraBlendStyle::EaseInOut, 2.0f, 1.0f}, Case{CameraBlendStyle::EaseIn, 0.5f, 0.125f},
                         Case{CameraBlendStyle::EaseOut, 0.5f, 0.875f}}) {
        EXPECT_NEAR(BlendWeight(c.style, c.t), c.weight, 1e-4f) << static_cast<int>(c.style) << " at " << c.t;
    }
}

} // namespace
} // namespace encore::test
