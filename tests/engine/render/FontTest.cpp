/*
 * Checks glyph metrics, the glyph atlas, font lookup, UTF-8 decoding and the text mesh built from
 * them. Fonts come from a shared cache keyed by name and size; asking for a glyph adds it to the
 * atlas, and the text mesh turns glyphs into quads. Tests that need real glyphs skip where the
 * font is not installed.
 */
#include "engine/render/Font.h"
#include "engine/render/TextMesh3D.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace encore {
namespace {

// Null when the font is not installed, so callers check before use.
FontPtr Sans(int size) {
    FontPtr f = Font::Get("DejaVuSans", size);
    return f;
}

TEST(Font, MetricsMeasuringAndTheAtlasWorkWithoutGl) {
    test::TestRuntime t;
    FontPtr font = Sans(32);
    if (!font) GTEST_SKIP() << "DejaVuSans is not installed";
    EXPECT_EQ(Font::Get("DejaVuSans", 32), font); // shared
    EXPECT_GT(font->LineHeight(), 32.0f * 0.9f);
    EXPECT_GT(font->Ascender(), 0.0f);
    EXPECT_LT(font->Descender(), 0.0f);
    // This reference is still read after more glyphs have been requested, so adding a glyph must
    // not move the earlier ones.
    const Glyph& m = font->GetGlyph(U'M');
    const Glyph& i = font->GetGlyph(U'i');
    EXPECT_GT(m.advance, i.advance);
    EXPECT_GT(m.size.x, 0.0f);
    EXPECT_GT(m.uv.width, 0.0f);
    const Vec2 one = font->MeasureText("Mi");
    // The width is the sum of the advances plus the pair's kerning, not the extent of the visible
    // pixels.
    EXPECT_NEAR(one.x, m.advance + i.advance + font->Kerning(U'M', U'i'), 1e-3f);
    const Vec2 two = font->MeasureText("Mi\nM");
    // The widest line sets the width and each line adds a full line height, so the shorter second
    // line changes only y.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, 2.0f * font->LineHeight());
    // The glyph's pixels are in the atlas where its uv says, and the gap around them is empty.
    const int size = font->AtlasSize();
    // The uv is a fraction of the atlas; multiplied by its size and rounded, it gives the glyph's
    // first pixel.
    const int x0 = static_cast<int>(std::lround(m.uv.x * size)), y0 = static_cast<int>(std::lround(m.uv.y * size));
    const int w = static_cast<int>(m.size.x), h = static_cast<int>(m.size.y);
    int covered = 0, outside = 0;
    // Runs one pixel past the glyph on each side. Ink in that border would bleed into the edges of
    // neighbouring glyphs under filtered sampling.
    for (int y = y0 - 1; y <= y0 + h; ++y) {
        for (int x = x0 - 1; x <= x0 + w; ++x) {
            const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            const bool ink = font->AtlasAlpha()[static_cast<std::size_t>(y) * size + x] > 0;
            (in ? covered : outside) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(covered, w * h / 4);
    EXPECT_EQ(outside, 0);
    // A new code point grows the atlas version; the RGBA texture follows.
    const auto version = font->Version();
    font->GetGlyph(U'\u2665');
    EXPECT_GT(font->Version(), version);
    TexturePtr texture = font->AtlasTexture();
    EXPECT_EQ(texture->Width(), font->AtlasSize());
}

TEST(Font, NamesAreFileNamesNotPaths) {
    test::TestRuntime t;
    // Failed lookups are remembered, so names asked for by earlier tests could otherwise go
    // unlogged and upset the count below.
    Font::ClearCache();
    for (const char* name : {"../../etc/passwd", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "", "NoSuchFont"}) {
        EXPECT_EQ(Font::Get(name, 16), nullptr) << name;
    }
    EXPECT_EQ(t.logs.size(), 4u);
    // Another size of the same missing name adds no log entry: the message is tied to the name
    // alone.
    EXPECT_EQ(Font::Get("NoSuchFont", 24), nullptr);
    EXPECT_EQ(t.logs.size(), 4u); // said once, not every time a label asks
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Malformed input gives one U+FFFD for each rejected byte: the over-long pair gives two and
    // the surrogate three. Decoding goes on afterwards, so the z after the stray byte survives.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},
        {"\xe2\x99\xaa", U"\u266a"},
        {"\xf0\x9f\x8e\xb8", U"\U0001F3B8"},
        {"a\xffz", U"a\uFFFDz"},
        {"\xc3", U"\uFFFD"},          // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"}, // over-long form
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.in), c.out) << c.in;
}

TEST(TextMesh3D, BuildsOneQuadPerVisibleGlyphCentredOnTheNode) {
    test::TestRuntime t;
    if (!Sans(64)) GTEST_SKIP() << "DejaVuSans is not installed";
    Node& node = t.scene().CreateNode("Label");
    TextMesh3D& text = node.AddComponent<TextMesh3D>();
    text.text = "A B";
    text.characterSize = 2.0f;
    const MeshPtr mesh = text.GetMesh();
    // Two visible letters with four vertices each make 8.
    EXPECT_EQ(mesh->vertices.size(), 8u); // the space has no quad
    const Vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    // The sum is zero when the middle is at x = 0. The tolerance is there because the space around
    // a glyph's ink differs from side to side.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.2f); // centred
    EXPECT_LT(hi.y - lo.y, 2.0f);
    // characterSize is the height of one line in world units, so the ink alone, checked above, is
    // lower than that.
    EXPECT_NEAR(text.Size().y, 2.0f, 1e-4f);
    const auto version = mesh->Version();
    text.GetMesh();
    EXPECT_EQ(mesh->Version(), version); // unchanged text: no rebuild
    text.alignment = TextAlignment::Left;
    // Writing the field is enough for the next GetMesh to lay the text out again. It now starts at
    // the node, give or take the first glyph's side space.
    EXPECT_GE(text.GetMesh()->BoundsMin().x, -0.05f);
}

} // namespace
} // namespace encore
