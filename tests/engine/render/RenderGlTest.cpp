// Offscreen render tests: draw small scenes and read the pixels back. They skip when no GL ES
// context can be created on the machine.
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace encore {
namespace {

// With the 60 degree vertical view, one unit at distance d covers 80 / tan(30°) / d, or about 139
// / d pixels: 28 at distance 5. The pixel offsets in the tests depend on this size.
constexpr int kW = 90, kH = 160;

// Fixture that shares one offscreen window across the suite while each test gets its own runtime,
// scene and camera. A test builds its scene, calls Render, then samples with Pixel. The camera
// sits at the origin looking along +Z unless a test moves it, so objects are placed at positive z.
class RenderGl : public ::testing::Test {
protected:
    // Runs once for the suite. If creation fails, s_window stays null and s_error holds the reason
    // that each test's SetUp reports.
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = kW;
        options.height = kH;
        options.offscreen = true;
        options.resizable = false;
        s_window = Window::Create(options, &s_error);
    }
    static void TearDownTestSuite() { s_window.reset(); }

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the pointers that are still
        // null are not used.
        if (!s_window) GTEST_SKIP() << "no GL context: " << s_error;
        renderer = &t.runtime.GetService<Renderer>();
        std::string error;
        if (!renderer->Initialize(&error)) GTEST_SKIP() << error;
        renderer->SetScreenSize(s_window->DrawableSize());
        // Full resolution, no multisampling, no shadows: exact pixels.
        t.runtime.GetService<QualitySettings>().SetQualityLevel(0);
        UseLevel(false, 1.0f, 0);
        settings = &t.runtime.GetService<RenderSettings>();
        Node& camNode = t.scene().CreateNode("Camera");
        camera = &camNode.AddComponent<Camera>();
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = colors::kBlack;
        camera->farClipPlane = 200.0f;
    }

    /// Every quality level becomes the one described.
    void UseLevel(bool shadows, float resolutionScale, int antiAliasing) {
        auto& q = t.runtime.GetService<QualitySettings>();
        std::string json = R"({"_levels": [)";
        for (int i = 0; i < 4; ++i) {
            // All four entries are identical, so the outcome does not depend on which level is
            // selected. The comma goes before each entry except the first, and to_string writes
            // 0.5 as 0.500000, which is valid JSON.
            json += std::string(i ? "," : "") + R"({"_name": "T", "_shadows": )" + (shadows ? "true" : "false") +
                    R"(, "_shadowResolution": 1024, "_shadowDistance": 20, "_resolutionScale": )" +
                    std::to_string(resolutionScale) + R"(, "_particleBudget": 1, "_antiAliasing": )" +
                    std::to_string(antiAliasing) + "}";
        }
        json += "]}";
        ASSERT_TRUE(q.LoadText(json, "test").Empty());
    }

    MeshRenderer& AddBox(const Vec3& position, MaterialPtr material, const Vec3& size = Vec3{1.0f}) {
        Node& node = t.scene().CreateNode("Box");
        node.SetPosition(position);
        // Made on the first call and shared by all boxes afterwards. The batching test needs this,
        // because it expects one draw for one mesh.
        static MeshPtr box = std::make_shared<Mesh>(Mesh::Box());
        node.SetLocalScale(size);
        return node.AddComponent<MeshRenderer>(box, std::move(material));
    }

    // Unlit surfaces ignore lights, so a pixel can be compared directly with the colour set here.
    static MaterialPtr Unlit(const Color& c) {
        auto m = std::make_shared<Material>("Unlit");
        m->SetColor(c);
        return m;
    }
    // Blends as colour * alpha + background * (1 - alpha). It does not write depth, so the result
    // depends on the order in which such surfaces are drawn.
    static MaterialPtr Faded(const Color& c) {
        auto m = Unlit(c);
        m->SetFloat("_Mode", 2);
        m->SetFloat("_SrcBlend", blend_factor::kSrcAlpha);
        m->SetFloat("_DstBlend", blend_factor::kOneMinusSrcAlpha);
        m->SetFloat("_ZWrite", 0);
        m->EnableKeyword("_ALPHABLEND_ON");
        m->renderQueue = render_queue::kTransparent;
        return m;
    }

    // Reads the screen back on the first call after a Render and serves later calls from that
    // copy. Row 0 is the bottom of the picture and a pixel takes four bytes, so (45, 80) starts at
    // (80 * 90 + 45) * 4 = 28980. x and y are not range checked.
    std::array<int, 4> Pixel(int x, int y) {
        if (pixels.empty()) pixels = renderer->ReadScreen();
        const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Steps one frame, which draws the scene, and drops the cached pixels. Calling t.Frames
    // directly would leave Pixel returning the previous picture.
    void Render() {
        t.Frames(1);
        pixels.clear();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); // every GL call was valid
    }
    // Scales the 0 to 1 channels to bytes and leaves alpha uncompared. The default tolerance of 3
    // covers rounding in blending and storage.
    static void ExpectColor(const std::array<int, 4>& p, const Color& c, int tolerance = 3) {
        EXPECT_NEAR(p[0], c.r * 255, tolerance);
        EXPECT_NEAR(p[1], c.g * 255, tolerance);
        EXPECT_NEAR(p[2], c.b * 255, tolerance);
    }

    static std::unique_ptr<Window> s_window;
    static std::string s_error;
    test::TestRuntime t;
    Renderer* renderer = nullptr;
    RenderSettings* settings = nullptr;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
};

std::unique_ptr<Window> RenderGl::s_window;
std::string RenderGl::s_error;

TEST_F(RenderGl, SkyGradientRunsFromSkyAtTheTopToGroundAtTheBottom) {
    auto sky = RenderSettings::MakeSkyMaterial();
    const Color top{0.1f, 0.2f, 0.9f}, equator{0.9f, 0.9f, 0.8f}, ground{0.3f, 0.2f, 0.1f};
    sky->SetColor("_SkyColor", top);
    sky->SetColor("_EquatorColor", equator);
    sky->SetColor("_GroundColor", ground);
    settings->skybox = sky;
    camera->clearFlags = CameraClear::Skybox;
    AddBox({1.2f, 0, 5}, Unlit(colors::kGreen), Vec3{0.2f}); // off to the side
    Render();
    Render(); // the second frame starts from the GL state the first one left
    // Looking level with a 60 degree view: the top and bottom rows are 30 degrees off the horizon.
    ExpectColor(Pixel(kW / 2, kH - 1), top, 8);
    ExpectColor(Pixel(kW / 2, 0), ground, 8);
    ExpectColor(Pixel(kW / 2, kH / 2), equator, 8);
    // Spread over 60 degrees, the top row 30 degrees up is halfway along the gradient, bent by
    // the exponent: t = 0.5 to the exponent's power.
    sky->SetFloat("_Spread", 60.0f);
    for (const float exponent : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(exponent);
        sky->SetFloat("_Exponent", exponent);
        Render();
        const float t = std::pow(0.5f, exponent);
        ExpectColor(Pixel(kW / 2, kH - 1), Color{equator.r + (top.r - equator.r) * t, equator.g + (top.g - equator.g) * t,
                                                  equator.b + (top.b - equator.b) * t},
                    8);
    }
}

TEST_F(RenderGl, ScaledAndMultisampledSceneStillFillsTheScreen) {
    // The scene is now drawn at half size with 4 samples and has to be resolved and enlarged to
    // the full 90 by 160. Filtering may shift colours a little, hence the tolerance of 10 below.
    UseLevel(false, 0.5f, 4);
    auto sky = RenderSettings::MakeSkyMaterial();
    sky->SetColor("_SkyColor", colors::kBlue);
    sky->SetColor("_GroundColor", colors::kRed);
    settings->skybox = sky;
    camera->clearFlags = CameraClear::Skybox;
    AddBox({0, 0, 5}, Unlit(colors::kGreen));
    Render();
    ExpectColor(Pixel(kW / 2, kH - 2), colors::kBlue, 10);
    ExpectColor(Pixel(kW / 2, 1), colors::kRed, 10);
    ExpectColor(Pixel(kW / 2, kH / 2), colors::kGreen, 10);
}

TEST_F(RenderGl, ShadowMapDarkensTheGroundUnderABoxOnlyWhenTheLevelHasShadows) {
    // 6 up and 6 back with a 45 degree pitch puts the origin at the centre of the view.
    camera->GetNode().SetPosition({0, 6, -6});
    camera->GetNode().SetEulerAngles({45, 0, 0}); // looks down at the origin
    Node& sunNode = t.scene().CreateNode("Sun");
    sunNode.SetEulerAngles({90, 0, 0}); // straight down
    Light& sun = sunNode.AddComponent<Light>();
    sun.color = colors::kWhite;
    sun.shadowStrength = 1.0f;
    settings->ambientFromSky = false;
    settings->ambientLight = Color{0.1f, 0.1f, 0.1f};
    Node& ground = t.scene().CreateNode("Ground");
    ground.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Plane({40, 40})), std::make_shared<Material>());
    // The slab must not hide its own shadow. The sight line from (0, 6, -6) to (0, 0, 2.5) passes
    // height 2.5 at z of about -1, while the slab starts at z = 1.75.
    AddBox({0, 2.5f, 2.5f}, std::make_shared<Material>(), Vec3{1.5f, 0.2f, 1.5f}); // a floating slab
    // The slab's shadow falls straight down on (0, 0, 2.5); (0, 0, -1.5) is in the open.
    const Vec2 screen{static_cast<float>(kW), static_cast<float>(kH)};
    const Vec3 under = camera->WorldToScreenPoint({0, 0, 2.5f}, screen);
    const Vec3 open = camera->WorldToScreenPoint({0, 0, -1.5f}, screen);
    // A positive z means the point is in front of the camera; otherwise its x and y would be no
    // use as pixel coordinates.
    ASSERT_GT(under.z, 0.0f);
    UseLevel(true, 1.0f, 0);
    Render();
    const auto shadowed = Pixel(static_cast<int>(under.x), static_cast<int>(under.y));
    const auto lit = Pixel(static_cast<int>(open.x), static_cast<int>(open.y));
    EXPECT_GT(lit[0], 200);
    // In shadow only the ambient 0.1 is left, about 26 of 255, well below 60.
    EXPECT_LT(shadowed[0], 60);
    // The same spot turning bright without shadows shows that the shadow map darkened it, not the
    // angle or the material.
    UseLevel(false, 1.0f, 0);
    Render();
    EXPECT_GT(Pixel(static_cast<int>(under.x), static_cast<int>(under.y))[0], 200);
}

TEST_F(RenderGl, FogReachesItsColourAtTheEndDistance) {
    settings->fog = true;
    settings->fogColor = Color{0.8f, 0.2f, 0.6f};
    settings->fogStartDistance = 5.0f;
    settings->fogEndDistance = 40.0f;
    // A wall far beyond the fog's end (near the far plane) and a small box before its start.
    AddBox({0, 0, 190}, Unlit(colors::kGreen), Vec3{400, 400, 1});
    // The box ends at z = 3.25, before fog starts at 5, so it keeps its pure colour. It covers
    // roughly 12 pixels around the centre, which leaves pixel (5, 5) to the wall. The wall at 190
    // is past the fog's end at 40 and still inside the far plane at 200.
    AddBox({0, 0, 3}, Unlit(colors::kBlue), Vec3{0.5f, 0.5f, 0.5f});
    Render();
    ExpectColor(Pixel(5, 5), settings->fogColor);
    ExpectColor(Pixel(kW / 2, kH / 2), colors::kBlue);
    // Switching fog off shows the wall's own colour.
    settings->fog = false;
    Render();
    ExpectColor(Pixel(5, 5), colors::kGreen);
}

TEST_F(RenderGl, FogShadesTheFarPartOfAMeshThatStartsBeforeIt) {
    settings->fog = true;
    settings->fogColor = Color{0.8f, 0.2f, 0.6f};
    settings->fogStartDistance = 5.0f;
    settings->fogEndDistance = 40.0f;
    // A long floor whose centre is nearer than the fog's start and whose far end is well past it.
    AddBox({0, -1, 4}, Unlit(colors::kGreen), Vec3{4, 0.1f, 40});
    const Vec2 screen{static_cast<float>(kW), static_cast<float>(kH)};
    const Vec3 near = camera->WorldToScreenPoint({0, -0.95f, 2.5f}, screen);
    const Vec3 far = camera->WorldToScreenPoint({0, -0.95f, 20}, screen);
    ASSERT_GT(near.z, 0.0f);
    Render();
    ExpectColor(Pixel(static_cast<int>(near.x), static_cast<int>(near.y)), colors::kGreen);
    // 20 units away the fog covers (20 - 5) / 35 of the floor's colour.
    const float f = (40.0f - 20.0f) / 35.0f;
    const Color fogged{0.8f * (1 - f), 0.2f * (1 - f) + f, 0.6f * (1 - f)};
    ExpectColor(Pixel(static_cast<int>(far.x), static_cast<int>(far.y)), fogged, 12);
}

TEST_F(RenderGl, ABoxLitPerCornerShowsThePixelsOfOneLitPerPixel) {
    // The box's flat faces are lit per corner; its copy, one hidden corner's normal nudged, has a
    // triangle that is not flat and is lit on every pixel. Both must give the same picture.
    auto sky = RenderSettings::MakeSkyMaterial();
    sky->SetColor("_SkyColor", Color{0.2f, 0.4f, 0.9f});
    sky->SetColor("_EquatorColor", Color{0.7f, 0.5f, 0.3f});
    sky->SetColor("_GroundColor", Color{0.1f, 0.3f, 0.1f});
    settings->skybox = sky; // the ambient comes from the sky's colours; the camera clears to black
    auto box = std::make_shared<Mesh>(Mesh::Box());
    auto nudged = std::make_shared<Mesh>(*box);
    for (Vertex& v : nudged->vertices) {
        if (v.normal == Vec3{0, 0, 1}) { // the face turned away from the camera
            v.normal = math::Normalized(Vec3{0.0f, 0.01f, 1.0f});
            break;
        }
    }
    nudged->MarkChanged();
    Node& holder = t.scene().CreateNode("Lit");
    holder.SetPosition({0, 0, 4});
    holder.SetEulerAngles({30, 40, 0}); // three faces in sight
    auto material = std::make_shared<Material>();
    material->SetColor(Color{0.9f, 0.8f, 0.7f});
    MeshRenderer& shown = holder.AddComponent<MeshRenderer>(box, material);
    AddBox({0, -1.5f, 4}, material, Vec3{6, 0.2f, 6}); // a floor the box shades
    Node& sunNode = t.scene().CreateNode("Sun");
    sunNode.SetEulerAngles({60, -30, 0});
    Light& sun = sunNode.AddComponent<Light>();
    sun.color = Color{0.9f, 0.9f, 0.8f};
    sun.shadowStrength = 0.8f;
    material->SetEmission(Color{0.1f, 0.0f, 0.05f});
    const auto texture = std::make_shared<Texture>(1, 1, 0xffc08060u); // the colour is made per pixel with it
    struct Case {
        const char* name;
        bool light, shadows, textured;
    };
    for (const Case c : {Case{"ambient only", false, false, false}, Case{"light", true, false, false},
                         Case{"light and shadows", true, true, false}, Case{"textured", true, false, true},
                         Case{"textured, light and shadows", true, true, true}}) {
        SCOPED_TRACE(c.name);
        sun.SetEnabled(c.light);
        material->SetTexture(c.textured ? texture : nullptr);
        UseLevel(c.shadows, 1.0f, 0);
        shown.mesh = box;
        Render();
        const std::vector<std::uint8_t> perCorner = renderer->ReadScreen();
        shown.mesh = nudged;
        Render();
        const std::vector<std::uint8_t> perPixel = renderer->ReadScreen();
        ASSERT_EQ(perCorner.size(), perPixel.size());
        int largest = 0, lit = 0;
        for (std::size_t i = 0; i < perCorner.size(); ++i) {
            largest = std::max(largest, std::abs(perCorner[i] - perPixel[i]));
            lit += i % 4 == 0 && perCorner[i] > 40;
        }
        EXPECT_LE(largest, 1);
        EXPECT_GT(lit, kW * kH / 10); // the box and the floor fill much of the picture
    }
}

TEST_F(RenderGl, OpaqueBoxHidesATransparentOneBehindIt) {
    // Created in the wrong order on purpose: the transparent one first.
    AddBox({0, 0, 10}, Faded(Color{1, 0, 0, 0.5f}), Vec3{6, 6, 1});
    // Its front face at z = 4.5 reaches about 15 pixels from the centre, and the transparent one
    // at 9.5 about 44. The sample 30 pixels up therefore hits only the transparent box.
    AddBox({0, 0, 5}, Unlit(colors::kBlue));
    Render();
    // The opaque box is drawn first and writes depth, so the transparent one behind it fails the
    // depth test here.
    ExpectColor(Pixel(kW / 2, kH / 2), colors::kBlue);
    // Beside the opaque box the transparent one blends over the black background.
    ExpectColor(Pixel(kW / 2, kH / 2 + 30), Color{0.5f, 0, 0});
}

TEST_F(RenderGl, TransparentSurfacesBlendBackToFront) {
    // The near one is created first; correct sorting draws the far one first anyway.
    AddBox({0, 0, 6}, Faded(Color{1, 0, 0, 0.5f}), Vec3{2, 2, 0.1f});
    AddBox({0, 0, 9}, Faded(Color{0, 1, 0, 0.5f}), Vec3{4, 4, 0.1f});
    Render();
    // Green over black gives (0, 0.5, 0), then red over that gives (0.5, 0.25, 0). The reverse
    // order would give (0.25, 0.5, 0).
    ExpectColor(Pixel(kW / 2, kH / 2), Color{0.5f, 0.25f, 0.0f});
}

TEST_F(RenderGl, FadedMaterialLetsTheBackgroundThrough) {
    camera->backgroundColor = Color{0.2f, 0.6f, 1.0f};
    MeshRenderer& box = AddBox({0, 0, 5}, Faded(Color{1, 1, 0, 1}), Vec3{3, 3, 1});
    struct Case {
        float alpha;
        Color expected;
    };
    // At alpha 0.5 the result is half of (1, 1, 0) plus half of (0.2, 0.6, 1), which is (0.6, 0.8,
    // 0.5). The outer cases give the pure material and the pure background.
    const Case cases[] = {{1.0f, Color{1, 1, 0}}, {0.5f, Color{0.6f, 0.8f, 0.5f}}, {0.0f, Color{0.2f, 0.6f, 1.0f}}};
    for (const Case& c : cases) {
        // GetMaterial gives the renderer its own copy, so the change reaches this box alone.
        box.GetMaterial().SetColor(Color{1, 1, 0, c.alpha});
        Render();
        ExpectColor(Pixel(kW / 2, kH / 2), c.expected);
    }
}

TEST_F(RenderGl, TheFourRenderModesBlendAsTheirPropertiesSay) {
    // The property sets of opaque, cutout, fade and transparent (premultiplied) materials.
    struct Mode {
        const char* name;
        int src, dst, zWrite;
        const char* keyword;
        int queue;
    };
    const Mode opaque{"opaque", 1, 0, 1, nullptr, -1}, cutout{"cutout", 1, 0, 1, "_ALPHATEST_ON", 2450},
        fade{"fade", 5, 10, 0, "_ALPHABLEND_ON", 3000}, transparent{"transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000};
    const Color bg{0.2f, 0.6f, 1.0f};
    struct Case {
        Mode mode;
        float alpha;
        Color expected;
    };
    // Opaque ignores alpha. Cutout drops the surface at 0.3 and draws it solid at 0.7. Transparent
    // multiplies the colour by alpha first: (0.5, 0.5, 0) plus half the background (0.1, 0.3, 0.5)
    // is (0.6, 0.8, 0.5), the same as fade.
    const Case cases[] = {
        {opaque, 0.3f, Color{1, 1, 0}},          {cutout, 0.3f, bg},
        {cutout, 0.7f, Color{1, 1, 0}},          {fade, 0.5f, Color{0.6f, 0.8f, 0.5f}},
        {transparent, 0.5f, Color{0.6f, 0.8f, 0.5f}}, {transparent, 0.0f, bg},
    };
    camera->backgroundColor = bg;
    MeshRenderer& box = AddBox({0, 0, 5}, Unlit(colors::kWhite), Vec3{3, 3, 1});
    for (const Case& c : cases) {
        Material& m = box.GetMaterial();
        // One box serves all cases, so keywords left on by the previous mode have to be cleared
        // before the next is set.
        for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) m.DisableKeyword(k);
        m.SetInt("_SrcBlend", c.mode.src);
        m.SetInt("_DstBlend", c.mode.dst);
        m.SetInt("_ZWrite", c.mode.zWrite);
        if (c.mode.keyword) m.EnableKeyword(c.mode.keyword);
        m.renderQueue = c.mode.queue;
        m.SetColor(Color{1, 1, 0, c.alpha});
        Render();
        // Adds the mode and alpha to a failure message, since all cases share the one check below.
        SCOPED_TRACE(std::string(c.mode.name) + " alpha " + std::to_string(c.alpha));
        ExpectColor(Pixel(kW / 2, kH / 2), c.expected);
    }
}

TEST_F(RenderGl, RenderQueueOrdersDrawsWithoutDepth) {
    // Two overlapping transparent-queue quads at the same distance: the higher queue draws last.
    auto first = Faded(Color{1, 0, 0, 1});
    auto second = Faded(Color{0, 0, 1, 1});
    second->renderQueue = 3100;
    // The higher queue is added first, so creation order alone would leave red on top. Neither
    // material writes depth and both have alpha 1, so whichever is drawn last covers the other
    // completely.
    AddBox({0, 0, 5}, second, Vec3{2, 2, 0.1f});
    AddBox({0, 0, 5}, first, Vec3{2, 2, 0.1f});
    Render();
    ExpectColor(Pixel(kW / 2, kH / 2), colors::kBlue);
}

TEST_F(RenderGl, LitBoxFacingTheLightIsBrighterThanItsShadedSide) {
    Node& lightNode = t.scene().CreateNode("Sun");
    lightNode.SetEulerAngles({0, 90, 0}); // shines towards +X
    lightNode.AddComponent<Light>().color = colors::kWhite;
    settings->ambientFromSky = false;
    settings->ambientLight = Color{0.2f, 0.2f, 0.2f};
    Node& holder = t.scene().CreateNode("Lit");
    holder.SetPosition({0, 0, 5});
    // The turn brings a vertical edge to the middle of the view, with one face on each side of it.
    holder.SetEulerAngles({0, 45, 0}); // left face (-X side) looks at the light, right face away
    static MeshPtr box = std::make_shared<Mesh>(Mesh::Box());
    holder.AddComponent<MeshRenderer>(box, std::make_shared<Material>());
    Render();
    // The turned box reaches about 20 pixels to each side of the centre, so 8 pixels left and
    // right land well inside the two faces.
    const auto lit = Pixel(kW / 2 - 8, kH / 2), shaded = Pixel(kW / 2 + 8, kH / 2);
    EXPECT_GT(lit[0], shaded[0] + 60);
    // The face turned away gets only ambient light: 0.2 * 255 = 51.
    EXPECT_NEAR(shaded[0], 0.2 * 255, 6);
}

TEST_F(RenderGl, LitMaterialWithoutALightShowsItsColourInTheAmbientPlusItsEmission) {
    settings->ambientFromSky = false;
    settings->ambientLight = Color{0.5f, 0.5f, 0.5f};
    auto material = std::make_shared<Material>();
    material->SetColor(Color{0.8f, 0.4f, 1.0f});
    material->SetEmission(Color{0.1f, 0.3f, 0.0f});
    AddBox({0, 0, 5}, material, Vec3{2, 2, 1});
    Render();
    ExpectColor(Pixel(kW / 2, kH / 2), Color{0.5f, 0.5f, 0.5f});
}

TEST_F(RenderGl, CameraRendersIntoARenderTexture) {
    auto target = std::make_shared<RenderTexture>(512, 512);
    Node& rtNode = t.scene().CreateNode("RtCamera");
    Camera& rtCamera = rtNode.AddComponent<Camera>();
    rtCamera.clearFlags = CameraClear::SolidColor;
    rtCamera.backgroundColor = colors::kWhite;
    // With a target set, this camera draws into the texture instead of the screen. The white
    // background tells its picture from the black one of the screen camera.
    rtCamera.targetTexture = target;
    AddBox({0, 0, 5}, Unlit(colors::kRed));
    Render();
    const std::vector<std::uint8_t> px = renderer->ReadTexture(*target);
    // Returns a pointer to the four bytes of one texel, valid while px lives. The row length is
    // the texture's 512, not the screen width. The box reaches about 49 texels from the centre, so
    // (256, 256) is on it and (5, 5) is background.
    const auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 512 + x) * 4]; };
    EXPECT_EQ(at(256, 256)[0], 255);
    EXPECT_EQ(at(256, 256)[1], 0);
    EXPECT_EQ(at(5, 5)[1], 255); // background
    // The screen camera still draws its own view.
    ExpectColor(Pixel(kW / 2, kH / 2), colors::kRed);
    ExpectColor(Pixel(2, 2), colors::kBlack);
}

TEST_F(RenderGl, ManyRenderersOfOneMeshAndMaterialBatchIntoOneDraw) {
    auto material = Unlit(colors::kWhite);
    // Lays out 20 columns from x = -10 to 9 and 10 rows from y = -5 to 4. At distance 30 the view
    // reaches about 9.7 units to each side, so the first column only just touches its edge; moving
    // the grid left would take boxes out of the expected 200.
    for (int i = 0; i < 200; ++i) AddBox({(i % 20) - 10.0f, (i / 20) - 5.0f, 30.0f}, material, Vec3{0.5f});
    Render();
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    EXPECT_EQ(renderer->Stats().instances, 200);
    // Own material copies with different colours still batch: colour is per instance.
    std::vector<MeshRenderer*> all = t.runtime.FindComponents<MeshRenderer>();
    // Each GetMaterial call gives that renderer its own copy, so 200 separate materials,
    // alternating red and black, must still merge into one draw.
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->GetMaterial().SetColor(Color{i % 2 ? 1.0f : 0.0f, 0, 0});
    Render();
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
}

// The runs of many frames fill one store after another: it keeps its size instead of growing
// with every fill (it once doubled each time, without end).
TEST_F(RenderGl, TheInstanceStoreKeepsItsSizeFrameAfterFrame) {
    auto material = Unlit(colors::kWhite);
    for (int i = 0; i < 400; ++i) AddBox({(i % 20) - 10.0f, (i / 20) - 10.0f, 40.0f}, material, Vec3{0.4f});
    Render();
    const long first = renderer->Stats().instanceStore;
    EXPECT_GT(first, 0);
    for (int frame = 0; frame < 40; ++frame) Render();
    EXPECT_EQ(renderer->Stats().instanceStore, first);
}

TEST_F(RenderGl, AMeshSmallOnScreenDrawsItsCoarseCopy) {
    // The copies differ in vertex colour only, so the pixel tells which one was drawn.
    auto mesh = std::make_shared<Mesh>(Mesh::Box(Vec3{1.0f}, colors::kWhite));
    mesh->coarse = std::make_shared<Mesh>(Mesh::Box(Vec3{1.0f}, colors::kRed));
    mesh->coarseBelowPixels = 20.0f;
    Node& node = t.scene().CreateNode("Box");
    node.SetLocalScale(Vec3{10.0f});
    node.AddComponent<MeshRenderer>(mesh, Unlit(colors::kWhite));
    struct Case {
        float depth;
        Color seen;
    };
    // 160 pixels high at 60 degrees: the bounding sphere (8.7) spans 60 pixels at 20, 8 at 150.
    for (const Case& c : {Case{20.0f, colors::kWhite}, Case{150.0f, colors::kRed}}) {
        node.SetPosition({0, 0, c.depth});
        Render();
        ExpectColor(Pixel(kW / 2, kH / 2), c.seen);
    }
}

TEST_F(RenderGl, ParticleEffectsShareOneDraw) {
    for (int e = 0; e < 6; ++e) {
        Node& fx = t.scene().CreateNode("Fx");
        fx.SetPosition({(e % 3 - 1) * 1.5f, 0.0f, 6.0f + e}); // interleaved distances
        ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
        ps.Stop(true);
        ps.rateOverTime = 0.0f;
        ps.bursts = {{0.0f, 50}};
        // Two shapes alternate, so sharing one draw also means that a change of shape must not
        // split the batch.
        ps.shape = e % 2 ? ParticleShape::Circle : ParticleShape::Square;
        ps.Play();
    }
    Render();
    // 6 systems with 50 particles each. SetUp's level has a particle budget of 1, so none are cut.
    EXPECT_EQ(renderer->Stats().particles, 300);
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
}

TEST_F(RenderGl, TextAndParticlesShowUp) {
    Node& label = t.scene().CreateNode("Label");
    label.SetPosition({0, 1.0f, 5});
    TextMesh3D& text = label.AddComponent<TextMesh3D>();
    text.text = "HI";
    text.color = colors::kYellow;
    text.characterSize = 1.5f;
    Node& fx = t.scene().CreateNode("Fx");
    fx.SetPosition({0, -1.5f, 5});
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    // Without speed the particle stays at the node's position, where the last check samples it.
    ps.startSpeed = {0, 0};
    ps.startSize = {1, 1};
    ps.startColorA = ps.startColorB = colors::kGreen;
    ps.bursts = {{0.0f, 1}};
    ps.rateOverTime = 0;
    ps.shape = ParticleShape::Square;
    ps.Stop();
    // The settings are in place by now, so the burst is emitted with the size, colour and shape
    // chosen above.
    ps.Play();
    Render();
    // Checked after Render, so drawing a label that has no font is still exercised before the test
    // skips.
    if (!text.GetFont()) GTEST_SKIP() << "no system font";
    int yellow = 0;
    // Only the upper half is searched, because the label sits 1 unit above the centre and the
    // particle below it.
    for (int y = kH / 2; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto p = Pixel(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] < 60) ++yellow;
        }
    // Glyph shapes depend on the system font, so the check asks for a minimum of yellow pixels,
    // not particular positions.
    EXPECT_GT(yellow, 20);
    // 1.5 units below the middle at 5 units away: about 41 pixels down.
    ExpectColor(Pixel(kW / 2, kH / 2 - 41), colors::kGreen);
}

} // namespace
} // namespace encore
