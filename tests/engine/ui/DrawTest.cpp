// The 2D pass on a real GL context (offscreen): a sample screen with every widget is drawn,
// checked pixel by pixel where the answer is known, and written to ui_sample.png beside the
// test binary. Skips when no GL context can be made.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GlyphOutlines.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollSnapList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/OffscreenWindow.h"
#include "engine/render/PngFile.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstdlib>

namespace encore::test {
namespace {

// Screen size in pixels, half of the 1080 x 1920 canvas each way. PixelAt() uses kW as its row
// length, so any buffer given to it must have this width.
constexpr int kW = 540, kH = 960;

Image& AddImage(Node& n, const char* sprite, Color c, ImageType type = ImageType::Simple) {
    auto& img = n.AddComponent<Image>();
    img.SetSprite(sprite);
    img.SetColor(c);
    img.SetType(type);
    return img;
}

// Stretches the label over its parent and then takes 20 units off the width, which leaves a margin
// of 10 on either side. The text does not take part in that size.
TextLabel& AddLabel(UiFixture& f, Node& parent, const char* text, float size, TextAnchor align, Color c) {
    RectTransform& r = CreateUiNode(parent, "Label");
    r.Stretch();
    r.SetSizeDelta({-20, 0});
    (void)f;
    auto& l = r.GetNode().AddComponent<TextLabel>();
    l.SetText(text);
    l.SetFontSize(size);
    l.SetAlignment(align);
    l.SetColor(c);
    return l;
}

// Expects tightly packed RGBA rows and counts y from the bottom, as glReadPixels delivers them: x
// = 2, y = 1 starts at byte (540 + 2) * 4 = 2168. There is no range check, so x must stay below kW
// and y below kH.
std::array<int, 4> PixelAt(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Allows 3 steps out of 255 for rounding in blending. Alpha is not compared.
void ExpectColor(const std::vector<std::uint8_t>& px, int x, int y, int r, int g, int b) {
    const auto p = PixelAt(px, x, y);
    EXPECT_NEAR(p[0], r, 3) << "red at " << x << "," << y;
    EXPECT_NEAR(p[1], g, 3) << "green at " << x << "," << y;
    EXPECT_NEAR(p[2], b, 3) << "blue at " << x << "," << y;
}

TEST(UiDrawing, SampleScreenWithEveryWidget) {
    // Declared before the fixture and therefore destroyed after it, so the GL context is still
    // there while f is torn down.
    const OffscreenWindow window(kW, kH);
    if (!window) GTEST_SKIP() << "no GL context: " << window.error;
    UiFixture f({kW, kH});
    // The comma expression makes this pass either way: when LoadFont() fails, the fixed font is
    // installed and the result is true. Text may thus look different from machine to machine,
    // which is why no probe is placed on text.
    ASSERT_TRUE(f.ui.LoadFont() || (f.ui.SetFont(std::make_unique<FixedFont>()), true));
    Node& root = *f.root;

    RectTransform& bg = CreateUiNode(root, "Background");
    // Fills the whole canvas; its colour is what the faded and the hidden probe are compared with.
    bg.Stretch();
    AddImage(bg.GetNode(), "", Color::Hex(0x1d2440));

    RectTransform& safe = CreateUiNode(root, "SafeArea");
    safe.Stretch();
    // Less than the full canvas by 40 x 80 units, which leaves 1000 + 40 = 1040 units of width for
    // what follows. The probe positions at the end depend on these numbers.
    safe.SetSizeDelta({-40, -80});
    Node& s = safe.GetNode();

    // Title with markup.
    RectTransform& title = f.Rect(s, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120});
    AddLabel(f, title.GetNode(), "<color=yellow>Encore</color> <color=#0080ff>widgets</color>", 80, TextAnchor::MiddleCenter, colors::kWhite);

    // Buttons: normal, pressed-looking, disabled.
    const char* names[] = {"Play", "Shop", "Locked"};
    for (int i = 0; i < 3; ++i) {
        // Buttons 300 wide, spaced 330 apart, start at 20, 350 and 680; the last ends at 980 of
        // the 1040 units available.
        RectTransform& b = f.Rect(s, names[i], {0, 1}, {0, 1}, {0, 1}, {20.0f + 330.0f * i, -150}, {300, 110});
        auto& img = AddImage(b.GetNode(), "RoundedRect", Color::Hex(0x2fb85a), ImageType::Sliced);
        img.SetSliceScale(1.0f);
        auto& button = b.GetNode().AddComponent<Button>();
        if (i == 2) button.SetInteractable(false);
        AddLabel(f, b.GetNode(), names[i], 48, TextAnchor::MiddleCenter, colors::kWhite);
    }

    // Toggle, slider, progress bar, radial gauge.
    RectTransform& tg = f.Rect(s, "Toggle", {0, 1}, {0, 1}, {0, 1}, {20, -300}, {90, 90});
    AddImage(tg.GetNode(), "RoundedRect", colors::kWhite, ImageType::Sliced).SetSliceScale(0.6f);
    auto& toggle = tg.GetNode().AddComponent<Toggle>();
    RectTransform& check = CreateUiNode(tg.GetNode(), "Check");
    check.Stretch();
    check.SetSizeDelta({-16, -16});
    AddImage(check.GetNode(), "Check", Color::Hex(0x2fb85a));
    toggle.SetCheckNode(&check.GetNode());
    // Sets the state as part of building the screen, without announcing it as a change.
    toggle.SetIsOnWithoutNotify(true);

    // The width is the parent's 1040 less 340, so 700, which leaves room for the toggle on the
    // left and the dial on the right.
    RectTransform& sl = f.Rect(s, "Slider", {0, 1}, {1, 1}, {0.5f, 1}, {-10, -320}, {-340, 40});
    AddImage(sl.GetNode(), "RoundedRect", Color::Hex(0x44506e), ImageType::Sliced).SetSliceScale(0.5f);
    auto& slider = sl.GetNode().AddComponent<Slider>();
    RectTransform& fill = CreateUiNode(sl.GetNode(), "Fill");
    fill.Stretch();
    AddImage(fill.GetNode(), "RoundedRect", Color::Hex(0xf5a623), ImageType::Sliced).SetSliceScale(0.5f);
    RectTransform& handle = CreateUiNode(sl.GetNode(), "Handle");
    handle.SetSizeDelta({70, 70});
    AddImage(handle.GetNode(), "Circle", colors::kWhite);
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetValue(0.6f);

    RectTransform& bar = f.Rect(s, "Gauge", {0, 1}, {1, 1}, {0.5f, 1}, {0, -420}, {-40, 50});
    AddImage(bar.GetNode(), "RoundedRect", Color::Hex(0x44506e), ImageType::Sliced).SetSliceScale(0.7f);
    RectTransform& barFill = CreateUiNode(bar.GetNode(), "Value");
    barFill.Stretch();
    auto& barImg = AddImage(barFill.GetNode(), "RoundedRect", Color::Hex(0xe2425b), ImageType::Sliced);
    barImg.SetSliceScale(0.7f);
    // The gauge is cut to 0.7 by the image's own fill, unlike the slider above, whose fill is a
    // rectangle that the slider component resizes.
    barImg.SetFill(FillMethod::Horizontal);
    barImg.SetFillAmount(0.7f);

    RectTransform& dial = f.Rect(s, "Dial", {1, 1}, {1, 1}, {1, 1}, {-20, -290}, {110, 110});
    AddImage(dial.GetNode(), "Ring", Color::Hex(0x44506e));
    // A second ring of the same shape lies over the grey one, so the part left out by the radial
    // fill shows grey.
    RectTransform& dialFill = CreateUiNode(dial.GetNode(), "Fill");
    dialFill.Stretch();
    auto& dialImg = AddImage(dialFill.GetNode(), "Ring", Color::Hex(0x38c6f4));
    dialImg.SetFill(FillMethod::Radial);
    dialImg.SetFillAmount(0.66f);

    // Drop-down and text input.
    RectTransform& dd = f.Rect(s, "Quality", {0, 1}, {0.5f, 1}, {0, 1}, {20, -510}, {-30, 100});
    AddImage(dd.GetNode(), "RoundedRect", colors::kWhite, ImageType::Sliced).SetSliceScale(0.6f);
    auto& dropdown = dd.GetNode().AddComponent<Dropdown>();
    auto& caption = AddLabel(f, dd.GetNode(), "", 44, TextAnchor::MiddleLeft, Color::Hex(0x1d2440));
    dropdown.SetCaption(&caption);
    // The options go in before one of them is chosen, so that the value has a list to refer to.
    dropdown.SetOptions({"Low", "Medium", "High"});
    dropdown.SetValueWithoutNotify(1);

    RectTransform& in = f.Rect(s, "Name", {0.5f, 1}, {1, 1}, {0, 1}, {10, -510}, {-30, 100});
    AddImage(in.GetNode(), "RoundedRect", colors::kWhite, ImageType::Sliced).SetSliceScale(0.6f);
    auto& input = in.GetNode().AddComponent<TextInput>();
    // Text and placeholder cover the same area of the field; the input is given both.
    auto& inputText = AddLabel(f, in.GetNode(), "", 44, TextAnchor::MiddleLeft, Color::Hex(0x1d2440));
    auto& placeholder = AddLabel(f, in.GetNode(), "Your name", 44, TextAnchor::MiddleLeft, Color{0.5f, 0.5f, 0.5f, 1});
    input.SetTextLabel(&inputText);
    input.SetPlaceholder(&placeholder);

    // A paged list whose first page is a grid of every built-in sprite.
    RectTransform& pagesRect = f.Rect(s, "Pages", {0, 0}, {1, 0}, {0.5f, 0}, {0, 300}, {0, 720});
    AddImage(pagesRect.GetNode(), "RoundedRect", Color::Hex(0x2a3358), ImageType::Sliced);
    auto& pages = pagesRect.GetNode().AddComponent<ScrollSnapList>();
    Node& page = pages.AddPage();
    auto& grid = page.AddComponent<GridLayout>();
    // Five cells of 170 and four gaps of 14 take 906 units, which fits the list's width of 1040.
    grid.SetCellsPerRow(5);
    grid.SetCellSize({170, 170});
    grid.SetSpacing({14, 14});
    grid.SetPadding({20, 20});
    const Color palette[] = {Color::Hex(0xffffff), Color::Hex(0xf5a623), Color::Hex(0x38c6f4), Color::Hex(0xe2425b),
                             Color::Hex(0x2fb85a), Color::Hex(0xffd700), Color::Hex(0xb57cff)};
    int k = 0;
    for (std::string_view name : SpriteLibrary::BuiltInNames()) {
        RectTransform& cell = CreateUiNode(page, std::string(name));
        // The palette starts again after seven sprites. The temporary string lives until the call
        // has returned, so the pointer holds for its duration; a string_view alone need not end in
        // a null character.
        AddImage(cell.GetNode(), std::string(name).c_str(), palette[k++ % 7]);
    }
    pages.AddPage();

    // A raw image showing a texture made here: a 2 x 2 checkerboard.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Four RGBA texels, magenta and black in the first row, black and magenta in the second.
    // OpenGL takes the first row as the bottom one, so the lower-left texel is magenta.
    const std::uint8_t checker[] = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker);
    // The default minifying filter expects mipmaps, which this texture lacks, so without this line
    // it would be incomplete and could not be sampled properly. Nearest filtering also keeps the
    // texels flat, so a probe inside one reads its pure colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // On screen this square begins at pixel (20, 40) and is 120 pixels wide, 60 to a texel. The
    // probe at (35, 55) is therefore well inside the lower-left one.
    RectTransform& raw = f.Rect(s, "Preview", {0, 0}, {0, 0}, {0, 0}, {20, 40}, {240, 240});
    raw.GetNode().AddComponent<RawImage>().SetTexture(tex);

    // Probes with known results: a flat red square, a half-faded white one, one under a
    // switched-off canvas, and two overlapping squares where the later sort order wins.
    RectTransform& red = f.Rect(s, "Red", {1, 0}, {1, 0}, {1, 0}, {-20, 40}, {100, 100});
    AddImage(red.GetNode(), "", colors::kRed);
    RectTransform& faded = f.Rect(s, "Faded", {1, 0}, {1, 0}, {1, 0}, {-140, 40}, {100, 100});
    AddImage(faded.GetNode(), "", colors::kWhite);
    faded.GetNode().AddComponent<GroupFader>().SetAlpha(0.5f);
    RectTransform& hidden = f.Rect(s, "Hidden", {1, 0}, {1, 0}, {1, 0}, {-260, 40}, {100, 100});
    AddImage(hidden.GetNode(), "", colors::kWhite);
    // Switching off the canvas on this node must hide the image on the same node.
    hidden.GetNode().AddComponent<Canvas>().SetEnabled(false);
    RectTransform& over = f.Rect(s, "Over", {1, 0}, {1, 0}, {1, 0}, {-20, 160}, {100, 100});
    AddImage(over.GetNode(), "", colors::kBlue);
    // Under is created later at exactly the same place. Blue on top therefore shows that sort
    // order 5 outranks the order of creation.
    auto& overCanvas = over.GetNode().AddComponent<Canvas>();
    overCanvas.SetOverrideSorting(true);
    overCanvas.SetSortOrder(5);
    RectTransform& under = f.Rect(s, "Under", {1, 0}, {1, 0}, {1, 0}, {-20, 160}, {100, 100});
    AddImage(under.GetNode(), "", colors::kGreen);

    f.ui.EnableDrawing();
    // The viewport matches the window, so canvas units map to pixels at exactly one half, as the
    // probe arithmetic assumes. The clear removes whatever the buffer held before.
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    f.ui.Draw();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    // A row is 540 * 4 = 2160 bytes, a multiple of the default pack alignment of 4, so no padding
    // comes between rows and the buffer size is exact.
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL keeps an error until it is asked for, so this one check covers the texture set-up, the
    // drawing and the read-back.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Only after drawing and reading back, since the raw image still refers to this texture.
    // Nothing may be drawn with f.ui from here on.
    glDeleteTextures(1, &tex);

    // The canvas is 1080 x 1920 units on a 540 x 960 screen: half a pixel per unit. The safe
    // node is inset 20 x 40 units, so the probes' centres are at known pixels.
    const int probeY = (40 + 40 + 50) / 2;
    // The square hangs from the right edge: 1080 less the inset of 20, the offset of 20 and half
    // its size, 50, is 990 units, or pixel 495. The height is 130 units, or pixel 65.
    ExpectColor(px, (1080 - 20 - 20 - 50) / 2, probeY, 255, 0, 0);
    // Half white and half background gives about 142, 145 and 159.
    ExpectColor(px, (1080 - 20 - 140 - 50) / 2, probeY, (255 + 0x1d) / 2, (255 + 0x24) / 2, (255 + 0x40) / 2); // half over the background
    ExpectColor(px, (1080 - 20 - 260 - 50) / 2, probeY, 0x1d, 0x24, 0x40); // background shows
    // The overlapping pair lies 160 units above the safe node's lower edge, so its centre is at
    // 250 units, pixel 125.
    ExpectColor(px, (1080 - 20 - 20 - 50) / 2, (40 + 160 + 50) / 2, 0, 0, 255);
    // The checkerboard's lower-left texel is magenta.
    ExpectColor(px, (20 + 20 + 30) / 2, (40 + 40 + 30) / 2, 255, 0, 255);

    // The rows start at the bottom, as read from GL, and the writer has to be told or the picture
    // would stand on its head.
    EXPECT_TRUE(WritePng("ui_sample.png", kW, kH, px, RowOrder::BottomUp));
}

// Flat colours, pictures and the one-colour middle of a sliced picture go into batches that
// keep the draw order: a flat colour at full alpha is opaque, faded it is blended.
TEST(UiDrawing, FlatAndTexturedBatchesKeepTheDrawOrder) {
    UiFixture f;
    const struct {
        const char* sprite;
        Color color;
        ImageType type;
    } images[] = {{"", Color{1, 0, 0, 0.5f}, ImageType::Simple},
                  {"Circle", colors::kWhite, ImageType::Simple},
                  {"", colors::kBlue, ImageType::Simple},
                  {"RoundedRect", colors::kGreen, ImageType::Sliced}};
    for (const auto& image : images) {
        RectTransform& r = f.Rect(*f.root, "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
        AddImage(r.GetNode(), image.sprite, image.color, image.type);
    }
    UiMesh mesh;
    f.ui.BuildMesh(mesh);
    // The sliced picture's middle joins the opaque blue; its eight edge and corner cells follow.
    const std::pair<UiFill, std::uint32_t> expected[] = {
        {UiFill::Flat, 6}, {UiFill::Textured, 6}, {UiFill::Opaque, 12}, {UiFill::Textured, 48}};
    ASSERT_EQ(mesh.batches.size(), std::size(expected));
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < mesh.batches.size(); ++i) {
        EXPECT_EQ(mesh.batches[i].fill, expected[i].first) << i;
        EXPECT_EQ(mesh.batches[i].indexCount, expected[i].second) << i;
        EXPECT_EQ(mesh.batches[i].firstIndex, next) << i;
        next += mesh.batches[i].indexCount;
    }
    EXPECT_EQ(mesh.vertices[mesh.indices[18]].rgba, PackColor(colors::kGreen)) << "the middle takes the image's colour";
    // Faded, nothing is opaque.
    f.root->AddComponent<GroupFader>().SetAlpha(0.5f);
    f.ui.BuildMesh(mesh);
    for (const UiBatch& batch : mesh.batches) EXPECT_NE(batch.fill, UiFill::Opaque);
}

// A soft disc is drawn as a fan of colours, without its picture, and looks as the picture did:
// at full alpha within a few steps in the middle (where the picture's peak is filtered down),
// within rounding almost everywhere else.
TEST(UiDrawing, SoftDiscFanLooksAsItsPicture) {
    const OffscreenWindow window(kW, kH);
    if (!window) GTEST_SKIP() << "no GL context: " << window.error;
    UiFixture f({kW, kH});
    const Sprite* disc = f.ui.Sprites().Find("SoftCircle");
    ASSERT_NE(disc, nullptr);
    EXPECT_TRUE(disc->softDisc);
    EXPECT_FALSE(f.ui.Sprites().Find("Circle")->softDisc);
    EXPECT_FALSE(f.ui.Sprites().Find("RoundedRect")->softDisc);
    // 600 x 400 units at the canvas's half a pixel per unit: 300 x 200 pixels, centred.
    RectTransform& r = f.Rect(*f.root, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    AddImage(r.GetNode(), "SoftCircle", Color{1.0f, 0.85f, 0.3f, 1.0f});
    f.ui.EnableDrawing();
    auto read = [] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    f.ui.Draw();
    const auto fan = read();
    UiMesh mesh;
    f.ui.BuildMesh(mesh);
    ASSERT_EQ(mesh.batches.size(), 1u);
    EXPECT_EQ(mesh.batches[0].fill, UiFill::Flat);
    // The picture as it was drawn: one textured quad.
    UiMesh picture;
    UiMeshBuilder quad(picture);
    quad.SetTransform(glm::ortho(0.0f, static_cast<float>(kW), 0.0f, static_cast<float>(kH)), 1.0f);
    quad.AddQuad(Rect{kW / 2 - 150, kH / 2 - 100, 300, 200}, disc->uv, Color{1.0f, 0.85f, 0.3f, 1.0f});
    UiRenderer renderer;
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw(picture, f.ui.Atlas(), f.ui.Outlines().Page(), Vec2{kW, kH});
    const auto textured = read();
    int worst = 0, off = 0, lit = 0;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        if (i % 4 == 3) continue;
        const int d = std::abs(fan[i] - textured[i]);
        worst = std::max(worst, d);
        off += d > 2;
        lit += textured[i] > 0;
    }
    EXPECT_GT(lit, 30000);
    EXPECT_LE(worst, 8);
    EXPECT_LT(off * 50, lit);
}

// An outline drawn as one picture per glyph looks as the eight shifted copies it stands for did,
// for whole and fractional radii: the font's glyphs at one texel per pixel, pixel by pixel (the
// rasteriser filters the copies' first row and column a little differently at their edges).
TEST(UiDrawing, OutlinePictureLooksAsTheEightCopies) {
    const OffscreenWindow window(kW, kH);
    if (!window) GTEST_SKIP() << "no GL context: " << window.error;
    UiFixture f({kW, kH});
    if (!f.ui.LoadFont()) GTEST_SKIP() << "no font";
    UiRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    UiAtlas& atlas = f.ui.Atlas();
    const Mat4 clipFromPixels = glm::ortho(0.0f, static_cast<float>(kW), 0.0f, static_cast<float>(kH));
    constexpr int kOrigin = 40, kSpan = 80;
    auto draw = [&](const UiMesh& mesh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.Draw(mesh, atlas, f.ui.Outlines().Page(), Vec2{kW, kH});
        std::vector<std::uint8_t> px(static_cast<std::size_t>(kSpan) * kSpan * 4);
        glReadPixels(kOrigin - 10, kOrigin - 10, kSpan, kSpan, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    for (char32_t cp : {U'R', U'g', U'8'}) {
        const GlyphInfo& glyph = f.ui.Font()->Glyph(cp);
        const float gw = glyph.size.x, gh = glyph.size.y;
        ASSERT_GT(gw * gh, 0.0f);
        for (float radius : {1.0f, 2.75f, 3.25f}) {
            UiMesh copies, picture;
            UiMeshBuilder eight(copies), one(picture);
            eight.SetTransform(clipFromPixels, 1.0f);
            one.SetTransform(clipFromPixels, 1.0f);
            for (const Vec2& o : GlyphOutlines::Ring()) {
                eight.AddQuad(Rect{kOrigin + o.x * radius, kOrigin + o.y * radius, gw, gh}, glyph.uv, colors::kWhite);
            }
            const GlyphOutlines::Picture* p = f.ui.Outlines().Find(glyph.uv, radius);
            ASSERT_NE(p, nullptr) << radius;
            EXPECT_EQ(f.ui.Outlines().Find(glyph.uv, radius), p) << "made once";
            one.SetPage(UiPage::Outlines);
            one.AddQuad(Rect{kOrigin - p->pad, kOrigin - p->pad, gw + 2.0f * p->pad, gh + 2.0f * p->pad}, p->uv, colors::kWhite);
            const auto expected = draw(copies);
            const auto actual = draw(picture);
            long coverage = 0, difference = 0;
            int worst = 0;
            for (std::size_t i = 0; i < expected.size(); i += 4) {
                coverage += expected[i];
                difference += std::abs(expected[i] - actual[i]);
                worst = std::max(worst, std::abs(expected[i] - actual[i]));
            }
            EXPECT_GT(coverage, static_cast<long>(gw * gh) * 128) << radius;
            EXPECT_LT(difference * 25, coverage) << "radius " << radius;
            EXPECT_LE(worst, 80) << "radius " << radius;
        }
    }
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace encore::test
