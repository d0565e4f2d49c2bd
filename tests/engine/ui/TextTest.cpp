// Text: colour markup, UTF-8 decoding, line breaking, alignment and best fit.
#include "UiFixture.h"

#include "engine/platform/Localization.h"
#include "engine/ui/GlyphOutlines.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/Utf8.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ShippedAssets.h"

namespace encore::test {
namespace {

std::string TextOf(const std::vector<MarkedChar>& chars) {
    std::string out;
    for (const MarkedChar& c : chars) utf8::Append(out, c.cp);
    return out;
}

const Color kBase = colors::kWhite;
const Color kRed = colors::kRed;
const Color kBlue = Color::Hex(0x0080ff);

struct MarkupCase {
    const char* text;
    const char* shown;
    std::vector<Color> colors; // one per shown character
};

TEST(ColorMarkup, ParsesNamesHexNestingAndLeavesTheRestLiteral) {
    const Color W = kBase, R = kRed, B = kBlue, Y = *Color::Parse("yellow");
    const MarkupCase cases[] = {
        {"<color=red>ab</color>c", "abc", {R, R, W}},
        {"<color=#0080ff>[INFO]</color> x", "[INFO] x", {B, B, B, B, B, B, W, W}},
        {"<color=\"yellow\">w</color>", "w", {Y}},
        {"a<color=red>b<color=#0080ff>c</color>d</color>e", "abcde", {W, R, B, R, W}},
        {"<color=red>open", "open", {R, R, R, R}},            // never closed: runs to the end
        {"x</color>", "x</color>", std::vector<Color>(9, W)}, // nothing open: literal
        {"<color=nope>a", "<color=nope>a", std::vector<Color>(13, W)},
        {"<color=#12>a", "<color=#12>a", std::vector<Color>(12, W)},
        {"<b>a</b>", "<b>a</b>", std::vector<Color>(8, W)},
        {"1 < 2", "1 < 2", std::vector<Color>(5, W)},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto chars = ParseColorMarkup(c.text, kBase);
        EXPECT_EQ(TextOf(chars), c.shown);
        ASSERT_EQ(chars.size(), c.colors.size());
        for (std::size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(chars[i].color, c.colors[i]) << "character " << i;
    }
}

TEST(Utf8Text, MalformedBytesBecomeReplacementCharacters) {
    const auto chars = PlainText("a\xC3\xA9\xFF\xE2\x82" "b", kBase);
    std::vector<char32_t> cps;
    for (const auto& c : chars) cps.push_back(c.cp);
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0xE9, 0xFFFD, 0xFFFD, U'b'}));
    EXPECT_FALSE(utf8::IsValid("\xC0\xAF")); // over-long encoding of '/'
    EXPECT_TRUE(utf8::IsValid("\xEF\xBF\xBD"));
}

TEST(TextLayoutRules, WrapsAtSpacesAndAligns) {
    FixedFont font;
    TextSettings s;
    s.fontSize = 10.0f; // glyphs 5 wide, lines 12 apart
    s.alignment = TextAnchor::UpperLeft;
    const encore::Rect area{0, 0, 57, 100};
    // 11 characters fit on a line; breaks fall on the spaces.
    auto r = LayOutText(PlainText("hello world again", kBase), font, area, s);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_FLOAT_EQ(r.width, 55.0f); // "hello world"
    ASSERT_EQ(r.glyphs.size(), 15u);
    EXPECT_FLOAT_EQ(r.glyphs[0].rect.x, 0.0f);
    EXPECT_FLOAT_EQ(r.glyphs[0].rect.YMax(), 100.0f);         // first line hangs from the top
    EXPECT_FLOAT_EQ(r.glyphs[10].rect.x, 0.0f);               // "again" starts the second line
    EXPECT_FLOAT_EQ(r.glyphs[10].rect.YMax(), 100.0f - 12.0f);
    // Without wrapping the text stays on one line and does not fit.
    s.wrap = false;
    r = LayOutText(PlainText("hello world again", kBase), font, area, s);
    EXPECT_EQ(r.lineCount, 1);
    EXPECT_FALSE(r.fits);
    // A word longer than the line is broken inside it; explicit newlines break too.
    s.wrap = true;
    r = LayOutText(PlainText("abcdefghijklmn\nx", kBase), font, area, s);
    EXPECT_EQ(r.lineCount, 3);
    // Centred in both directions: one 3-glyph line of 15 x 12 in a 57 x 100 box.
    s.alignment = TextAnchor::MiddleCenter;
    r = LayOutText(PlainText("abc", kBase), font, area, s);
    EXPECT_FLOAT_EQ(r.glyphs[0].rect.x, (57.0f - 15.0f) / 2.0f);
    EXPECT_FLOAT_EQ(r.glyphs[0].rect.YMax(), 50.0f + 6.0f);
    s.alignment = TextAnchor::LowerRight;
    r = LayOutText(PlainText("abc", kBase), font, area, s);
    EXPECT_FLOAT_EQ(r.glyphs[2].rect.XMax(), 57.0f);
}

TEST(TextLayoutRules, BestFitPicksTheLargestSizeThatFits) {
    FixedFont font;
    TextSettings s;
    s.wrap = false;
    // 10 glyphs of half an em: fits 100 units wide up to size 20.
    auto r = LayOutTextBestFit(PlainText("0123456789", kBase), font, {0, 0, 100, 100}, s, 8.0f, 60.0f);
    EXPECT_FLOAT_EQ(r.fontSize, 20.0f);
    EXPECT_TRUE(r.fits);
    // Nothing fits: the minimum size is used.
    r = LayOutTextBestFit(PlainText("0123456789", kBase), font, {0, 0, 10, 10}, s, 8.0f, 60.0f);
    EXPECT_FLOAT_EQ(r.fontSize, 8.0f);
    EXPECT_FALSE(r.fits);
}

TEST(TextLabelWidget, ColoursComeFromMarkupAndFadeWithTheLabel) {
    UiFixture f;
    RectTransform& r = f.Rect(*f.root, "Log", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto& label = r.GetNode().AddComponent<TextLabel>();
    label.SetText("<color=red>[ERROR]</color> x");
    label.SetColor(Color{0, 1, 0, 0.5f});
    UiMesh mesh;
    f.ui.BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u * 4u); // 8 glyphs, the blank draws nothing
    EXPECT_EQ(mesh.vertices[0].rgba, PackColor(Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(mesh.vertices.back().rgba, PackColor(Color{0, 1, 0, 0.5f}));
    label.SetRichText(false);
    f.ui.BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 27u * 4u);
    // Labels do not catch the pointer unless asked to.
    EXPECT_FALSE(f.ui.IsPointerOverUI({540, 960}));
}

// A pooled pop-up is laid out for the first time in the running frame that shows it, and a meter
// rewrites its reading every few frames: neither reaches the heap once the interface has been
// drawn with texts as long.
TEST(TextLabelWidget, AFirstShownPopupAndAReadingRewrittenInPlaceAllocateNothing) {
    UiFixture f;
    const auto label = [&](const char* name, float y, const char* text) -> TextLabel& {
        RectTransform& r =
            f.Rect(*f.root, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {1000, 100});
        auto& l = r.GetNode().AddComponent<TextLabel>();
        l.SetText(text);
        return l;
    };
    TextLabel& shown = label("Shown", 300, "+10");
    TextLabel& pooled = label("Pooled", 300, "+10");
    pooled.GetNode().SetActive(false);
    TextLabel& meter = label("Meter", -300, "59.9 fps   16.70 ms mean   18.02 ms worst");
    UiMesh mesh;
    f.ui.BuildMesh(mesh);
    shown.GetNode().SetActive(false);

    const std::uint64_t before = AllocationCount();
    pooled.GetNode().SetActive(true);
    meter.AssignText("60.1 fps   16.64 ms mean   17.95 ms worst");
    f.ui.BuildMesh(mesh);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(pooled.LastLayout().glyphs.size(), 3u);
    EXPECT_EQ(meter.Text(), "60.1 fps   16.64 ms mean   17.95 ms worst");
}

// With the glyphs of the language in use made ready (as a built level does), none of its texts
// nor any number shown in a running frame puts a new glyph into the atlas.
TEST(TextLabelWidget, ALanguagesPreparedGlyphsCoverEveryTextAndNumberItShows) {
    for (const char* language : {"English", "German", "Spanish"}) {
        SCOPED_TRACE(language);
        UiFixture f;
        ASSERT_TRUE(f.ui.LoadFont());
        Localization& localization = f.t.runtime.GetService<Localization>();
        ASSERT_TRUE(localization.Load(ShippedAssets() / "localization"));
        ASSERT_TRUE(localization.SetCurrentLanguage(language));
        RectTransform& r =
            f.Rect(*f.root, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
        auto& label = r.GetNode().AddComponent<TextLabel>();
        f.ui.PrepareLanguageGlyphs(localization);
        const std::uint64_t prepared = f.ui.Atlas().Version();
        UiMesh mesh;
        int texts = 0;
        localization.ForEachText([&](std::string_view text) {
            label.AssignText(text);
            f.ui.BuildMesh(mesh);
            ++texts;
        });
        for (const char* number : {"+1234567890", "-5%", "x2", "3/4", "1.5", "9,999"}) {
            label.AssignText(number);
            f.ui.BuildMesh(mesh);
        }
        EXPECT_GT(texts, 10);
        EXPECT_EQ(f.ui.Atlas().Version(), prepared);
    }
}

TEST(TextLabelWidget, ShadowAndOutlineAreDrawnBehindTheGlyphsInTheirOwnColour) {
    UiFixture f;
    RectTransform& r = f.Rect(*f.root, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100});
    auto& label = r.GetNode().AddComponent<TextLabel>();
    label.SetText("<color=red>A</color>B");
    label.SetColor(Color{1, 1, 1, 0.5f});
    UiMesh plain, styled;
    f.ui.BuildMesh(plain);
    ASSERT_EQ(plain.vertices.size(), 2u * 4u);
    label.SetShadow(Color{0, 0, 1, 1}, {6, -8});
    label.SetOutline(Color{0, 0, 0, 0.8f}, 3);
    f.ui.BuildMesh(styled);
    // Faded: one shadow copy, eight outline copies (their overlaps blend darker than one picture
    // of them would), then the glyphs themselves on top.
    ASSERT_EQ(styled.vertices.size(), 10u * 2u * 4u);
    const std::size_t glyphs = 9u * 2u * 4u;
    for (std::size_t i = 0; i < plain.vertices.size(); ++i) {
        EXPECT_EQ(styled.vertices[glyphs + i].rgba, plain.vertices[i].rgba) << i;
        EXPECT_EQ(styled.vertices[glyphs + i].clip, plain.vertices[i].clip) << i;
    }
    // The shadow takes its colour (not the markup's) and the label's alpha, shifted down-right.
    EXPECT_EQ(styled.vertices[0].rgba, PackColor(Color{0, 0, 1, 0.5f}));
    EXPECT_GT(styled.vertices[0].clip.x, plain.vertices[0].clip.x);
    EXPECT_LT(styled.vertices[0].clip.y, plain.vertices[0].clip.y);
    EXPECT_EQ(styled.vertices[8].rgba, PackColor(Color{0, 0, 0, 0.4f}));
    // At full alpha each glyph's outline is one picture reaching beyond the glyph on every side,
    // from the outline page; under a half fader the copies come back.
    label.SetColor(colors::kWhite);
    label.SetOutline(Color{0, 0, 0, 1}, 3);
    f.ui.BuildMesh(styled);
    ASSERT_EQ(styled.vertices.size(), 3u * 2u * 4u);
    EXPECT_EQ(styled.vertices[8].rgba, PackColor(Color{0, 0, 0, 1}));
    EXPECT_LT(styled.vertices[8].clip.x, plain.vertices[0].clip.x);
    EXPECT_LT(styled.vertices[8].clip.y, plain.vertices[0].clip.y);
    EXPECT_GT(styled.vertices[10].clip.x, plain.vertices[2].clip.x);
    EXPECT_GT(styled.vertices[10].clip.y, plain.vertices[2].clip.y);
    ASSERT_GE(styled.batches.size(), 3u);
    EXPECT_EQ(styled.batches[1].page, UiPage::Outlines);
    r.GetNode().AddComponent<GroupFader>().SetAlpha(0.5f);
    f.ui.BuildMesh(styled);
    EXPECT_EQ(styled.vertices.size(), 10u * 2u * 4u);
    // A zero width draws no outline even with a colour.
    label.SetOutline(Color{0, 0, 0, 1}, 0);
    f.ui.BuildMesh(styled);
    EXPECT_EQ(styled.vertices.size(), 2u * 2u * 4u);
}

// Outline pictures, one per glyph and radius, go into a page of their own and leave the atlas to
// glyphs and sprites; once the page is full an outline is refused (and drawn as copies).
TEST(GlyphOutlinePictures, FillAPageOfTheirOwn) {
    UiAtlas atlas(128);
    const auto glyph = atlas.Allocate(42, 42);
    ASSERT_TRUE(glyph.has_value());
    for (int y = 1; y < 41; ++y)
        for (int x = 1; x < 41; ++x) atlas.SetPixel(static_cast<int>(glyph->x) + x, static_cast<int>(glyph->y) + y, 255, 255, 255, 200);
    const Rect uv = atlas.UvOf(glyph->x + 1, glyph->y + 1, 40, 40);
    const std::uint64_t atlasVersion = atlas.Version();
    GlyphOutlines outlines(atlas);
    EXPECT_EQ(outlines.Find(uv, 0.1f), nullptr) << "a radius that rounds to nothing";
    int made = 0;
    float radius = 1.0f;
    for (; radius < 1000.0f; radius += GlyphOutlines::kRadiusStep) {
        if (!outlines.Find(uv, radius)) break;
        ++made;
    }
    EXPECT_GT(made, 10);
    EXPECT_LT(radius, 1000.0f) << "the page fills";
    EXPECT_EQ(outlines.Find(uv, radius), nullptr) << "refused once, refused again";
    EXPECT_NE(outlines.Find(uv, 1.0f), nullptr) << "the pictures made stay";
    EXPECT_EQ(atlas.Version(), atlasVersion);
    EXPECT_TRUE(atlas.Allocate(60, 60).has_value());
}

} // namespace
} // namespace encore::test
