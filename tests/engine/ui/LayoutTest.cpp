// Rectangle layout: anchors, pivots, scaling to the screen, safe area, rotation and scale,
// grid and world-space canvases.
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeAreaLayout.h"

namespace encore::test {
namespace {

struct AnchorCase {
    Vec2 screen;
    float match;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    encore::Rect expected; // screen pixels
};

TEST(RectLayout, AnchorsAndPivotsOnTwoScreenSizes) {
    const AnchorCase cases[] = {
        // Top-right corner badge on the reference screen and on a half-size screen.
        {{1080, 1920}, 0, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790, 200, 100}},
        {{540, 960}, 0, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {430, 895, 100, 50}},
        // Taller phone, width matched: the canvas is 1080 x 2400 units.
        {{1080, 2400}, 0, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 2270, 200, 100}},
        // Same phone, height matched: scale 1.25, the canvas is 864 x 1920 units.
        {{1080, 2400}, 1, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {12.5f, 12.5f, 125, 125}},
        // Stretched with a 20-unit margin, pivot in the middle.
        {{1080, 1920}, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {{540, 960}, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 940}},
        // Bottom bar stretched horizontally, 150 high, pivot at its bottom.
        {{1080, 1920}, 0, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 150}, {0, 40, 1080, 150}},
        // Centred with the pivot at the left edge.
        {{540, 960}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {400, 200}, {270, 430, 200, 100}},
    };
    for (const AnchorCase& c : cases) {
        UiFixture f(c.screen);
        f.root->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(c.match);
        RectTransform& r = f.Rect(*f.root, "R", c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        f.ui.Layout();
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match);
        ExpectRect(r.RootRect(), c.expected);
    }
}

TEST(RectLayout, NestedRectanglesFollowTheirParent) {
    UiFixture f({540, 960});
    RectTransform& panel = f.Rect(*f.root, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    RectTransform& inner = f.Rect(panel.GetNode(), "Inner", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 50});
    f.ui.Layout();
    // Panel: (50, 100, 200, 150) pixels; inner hangs 5 px below its top edge, centred.
    ExpectRect(inner.RootRect(), {125, 220, 50, 25});
    // Layout writes the pivot's position into the node, so node transforms agree.
    EXPECT_NEAR(inner.GetNode().Position().x, 150.0f, 1e-3f);
    EXPECT_NEAR(inner.GetNode().Position().y, 245.0f, 1e-3f);
}

TEST(RectLayout, NodeScaleAndRotationTurnAboutThePivot) {
    UiFixture f;
    RectTransform& r = f.Rect(*f.root, "R", {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 100});
    r.GetNode().SetLocalScale(Vec3{2.0f, 2.0f, 1.0f});
    f.ui.Layout();
    ExpectRect(r.RootRect(), {100, 200, 400, 200});
    r.GetNode().SetLocalScale(Vec3{1.0f});
    r.GetNode().SetLocalEulerAngles(Vec3{0, 0, 90});
    f.ui.Layout();
    ExpectRect(r.RootRect(), {250, 200, 100, 200});
}

TEST(RectLayout, SafeAreaNodeTakesAnchorsFromTheSafeArea) {
    UiFixture f({1080, 2400});
    f.ui.Screen().SetSafeArea(encore::Rect{0, 100, 1080, 2200});
    RectTransform& safe = f.Rect(*f.root, "SafeArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {30, 30});
    safe.GetNode().AddComponent<SafeAreaLayout>();
    // The layout happens before the first frame.
    f.t.Frames(1);
    EXPECT_FLOAT_EQ(safe.AnchorMin().x, 0.0f);
    EXPECT_NEAR(safe.AnchorMin().y, 0.0416666f, 1e-6f);
    EXPECT_FLOAT_EQ(safe.AnchorMax().x, 1.0f);
    EXPECT_NEAR(safe.AnchorMax().y, 0.9583333f, 1e-6f);
    EXPECT_EQ(safe.SizeDelta(), Vec2{0.0f});
    f.ui.Layout();
    ExpectRect(safe.RootRect(), {0, 100, 1080, 2200}, 1e-2f);
}

TEST(RectLayout, GridPlacesCellsRowByRow) {
    UiFixture f;
    RectTransform& page = f.Rect(*f.root, "Page", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 1000});
    auto& grid = page.GetNode().AddComponent<GridLayout>();
    grid.SetCellsPerRow(3);
    grid.SetCellSize({200, 100});
    grid.SetSpacing({10, 20});
    grid.SetPadding({5, 7});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&CreateUiNode(page.GetNode(), "Cell"));
    cells[1]->GetNode().SetActive(false); // inactive cells take no slot
    f.ui.Layout();
    ExpectRect(cells[0]->RootRect(), {5, 1000 - 7 - 100, 200, 100});
    ExpectRect(cells[2]->RootRect(), {215, 893, 200, 100});
    ExpectRect(cells[4]->RootRect(), {5, 1000 - 7 - 100 - 120, 200, 100});
    ExpectRect(cells[6]->RootRect(), {425, 773, 200, 100});
}

TEST(RectLayout, WorldCanvasIsHitThroughTheCamera) {
    UiFixture f({1000, 1000});
    Node& carrier = f.t.scene().CreateNode("Gauge");
    carrier.SetPosition(Vec3{0, 0, 10});
    carrier.SetLocalScale(Vec3{0.01f});
    auto& rect = carrier.AddComponent<RectTransform>();
    rect.SetSizeDelta({200, 100}); // 2 x 1 world units
    auto& canvas = carrier.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.SetFaceCamera(true);
    carrier.AddComponent<Image>();
    // Camera at the origin looking along +Z (left-handed: flip Z for the GL-style projection).
    const Mat4 proj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    const Mat4 view = glm::scale(Mat4{1.0f}, Vec3{1, 1, -1});
    f.ui.SetWorldCamera(proj * view, math::kIdentity);
    EXPECT_TRUE(f.ui.IsPointerOverUI({500, 500}));
    // 1 world unit at 10 units away with a 60-degree field spans about 86.6 pixels from the centre.
    EXPECT_TRUE(f.ui.IsPointerOverUI({500 + 80, 500}));
    EXPECT_FALSE(f.ui.IsPointerOverUI({500 + 95, 500}));
    EXPECT_FALSE(f.ui.IsPointerOverUI({500, 500 + 50}));
}

// Without a camera given, world canvases are laid out through the main camera as it stands at
// each layout: the canvas lands where the camera projects its node, also after the camera moved.
TEST(RectLayout, WorldCanvasFollowsTheMainCamera) {
    UiFixture f({540, 960});
    Node& camNode = f.t.scene().CreateNode("Camera");
    Camera& camera = camNode.AddComponent<Camera>();
    Node& carrier = f.t.scene().CreateNode("Gauge");
    carrier.SetPosition(Vec3{1.0f, 2.0f, 0.0f});
    carrier.SetLocalScale(Vec3{0.01f});
    carrier.AddComponent<RectTransform>().SetSizeDelta({40, 40});
    auto& canvas = carrier.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.SetFaceCamera(true);
    carrier.AddComponent<Image>();
    const struct {
        Vec3 position, euler;
    } poses[] = {{{0, 4, -8}, {20, 0, 0}}, {{3, 1, -5}, {0, -15, 0}}, {{-2, 6, -3}, {45, 30, 0}}};
    for (const auto& pose : poses) {
        camNode.SetPosition(pose.position);
        camNode.SetEulerAngles(pose.euler);
        const Vec3 expected = camera.WorldToScreenPoint(carrier.Position(), {540, 960});
        ASSERT_GT(expected.z, 0.0f);
        EXPECT_TRUE(f.ui.IsPointerOverUI({expected.x, expected.y})) << expected.x << "," << expected.y;
        // The canvas is small: a point well beside it is free.
        EXPECT_FALSE(f.ui.IsPointerOverUI({expected.x + 120.0f, expected.y}));
    }
}

} // namespace
} // namespace encore::test
