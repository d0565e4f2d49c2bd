/*
 * Checks camera projection, the choice of the main camera, and the fog and ambient formulas. These
 * are calculations on nodes and settings in a test runtime, and no frame is stepped: each change
 * to a field or node shows in the next call.
 */
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

TEST(Camera, ProjectsWorldPointsToScreenPixelsFromTheLowerLeft) {
    test::TestRuntime t;
    Node& node = t.scene().CreateNode("Camera");
    // Ten units behind the origin looking along +Z, so the first case's point is 10 ahead.
    node.SetPosition({0, 0, -10});
    Camera& camera = node.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;
    const Vec2 screen{100, 200};
    struct Case {
        Vec3 world;
        Vec3 expected; ///< pixels x, y and distance along the view
    };
    // 90 degrees vertical: at 10 units the view is 20 units tall; aspect 0.5: 10 units wide.
    const Case cases[] = {
        {{0, 0, 0}, {50, 100, 10}},
        {{0, 10, 0}, {50, 200, 10}},   // top edge
        {{0, -10, 0}, {50, 0, 10}},    // bottom edge
        {{5, 0, 0}, {100, 100, 10}},   // right edge (+X is right)
        {{0, 0, 10}, {50, 100, 20}},   // further along +Z
    };
    for (const Case& c : cases) {
        // For {5, 0, 0} the half width at distance 10 is 10 * tan(45) * 0.5 = 5, so the point lies
        // on the right edge: x = 100.
        const Vec3 p = camera.WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
    }
    // Turned right by 90 degrees, the camera looks along +X.
    node.SetEulerAngles({0, 90, 0});
    // The camera stands at z = -10, so this point is 10 units straight ahead after the turn and
    // lands at the middle of the screen, x = 50.
    const Vec3 ahead = camera.WorldToScreenPoint({10, 0, -10}, screen);
    EXPECT_NEAR(ahead.x, 50, 1e-3f);
    EXPECT_NEAR(ahead.z, 10, 1e-3f);
}

TEST(Camera, MainIsTheLowestDepthScreenCamera) {
    test::TestRuntime t;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = t.scene().CreateNode("A").AddComponent<Camera>();
    Camera& b = t.scene().CreateNode("B").AddComponent<Camera>();
    Camera& target = t.scene().CreateNode("T").AddComponent<Camera>();
    a.depth = 1;
    b.depth = 0;
    // The lowest depth of the three, yet it must not win: a camera that draws into a texture is
    // not a candidate for the screen.
    target.depth = -5;
    target.targetTexture = std::make_shared<RenderTexture>(512, 512);
    EXPECT_EQ(Camera::Main(), &b);
    // A disabled camera is passed over, leaving depth 1 as the lowest.
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &a);
    EXPECT_EQ(target.targetTexture->Width(), 512);
}

TEST(RenderSettings, LinearFogAndSkyAmbient) {
    test::TestRuntime t;
    RenderSettings& s = t.runtime.GetService<RenderSettings>();
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    EXPECT_EQ(s.FogFactor(100), 1.0f); // fog off
    s.fog = true;
    struct Case {
        float distance, factor;
    };
    // The factor is the share of the object's own colour that remains: (30 - 20) / (30 - 10) = 0.5
    // at distance 20, held at 1 before the start and at 0 beyond the end.
    for (const Case c : {Case{0, 1}, Case{10, 1}, Case{20, 0.5f}, Case{30, 0}, Case{500, 0}}) {
        EXPECT_FLOAT_EQ(s.FogFactor(c.distance), c.factor) << c.distance;
    }
    s.fogStartDistance = s.fogEndDistance = 30; // a hard edge, no division by zero
    EXPECT_EQ(s.FogFactor(29), 1.0f);
    EXPECT_EQ(s.FogFactor(31), 0.0f);

    s.skybox = RenderSettings::MakeSkyMaterial();
    s.skybox->SetColor("_SkyColor", colors::kBlue);
    s.skybox->SetColor("_EquatorColor", colors::kWhite);
    s.skybox->SetColor("_GroundColor", colors::kRed);
    // The argument is how far a direction points up: 1 gives the sky colour, 0 the equator and -1
    // the ground.
    EXPECT_EQ(s.AmbientFor(1.0f), colors::kBlue);
    EXPECT_EQ(s.AmbientFor(0.0f), colors::kWhite);
    EXPECT_EQ(s.AmbientFor(-1.0f), colors::kRed);
    s.ambientFromSky = false;
    // The flat colour applies although the sky material is still set.
    EXPECT_EQ(s.AmbientFor(1.0f), s.ambientLight);
}

} // namespace
} // namespace encore
