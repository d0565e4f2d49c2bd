/*
 * Turns coloured characters into positioned glyph quads. A layout first splits the text into index
 * ranges, then trims and measures them, and only then places glyphs, because alignment needs each
 * line's final width and the total height. Best fit repeats that same layout at different sizes
 * into one result. The functions returning a result just call the ones that fill the caller's.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace encore {

namespace {

struct Line {
    std::size_t begin, end; // [begin, end) into the text
    float width;
};

} // namespace

TextLayoutResult LayOutText(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area, const TextSettings& s) {
    TextLayoutResult result;
    LayOutTextInto(text, font, area, s, result);
    return result;
}

void LayOutTextInto(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area, const TextSettings& s,
                    TextLayoutResult& result) {
    // Moved out first, since resetting the result would otherwise discard the list's capacity.
    std::vector<LaidGlyph> glyphs = std::move(result.glyphs); // its storage is reused
    glyphs.clear();
    result = TextLayoutResult{};
    result.glyphs = std::move(glyphs);
    result.fontSize = s.fontSize;
    const float scale = s.fontSize / font.BaseSize();
    // The small slack keeps rounding in the summed advances from breaking a line that exactly
    // fills the width.
    const float maxWidth = area.width + 1e-3f;

    // The lines, kept between calls (main thread only, as the interface is).
    static std::vector<Line> lines;
    lines.clear();
    std::size_t begin = 0;
    float width = 0;
    std::size_t lastSpace = static_cast<std::size_t>(-1);
    float widthAtSpace = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i].cp;
        if (cp == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = static_cast<std::size_t>(-1);
            continue;
        }
        const float advance = font.Glyph(cp).advance * scale;
        // A space never triggers a break, so blanks may run past the edge, and i > begin keeps at
        // least one character on a line however narrow the area. With width 100 and advances of
        // 20, "abc defg" overflows at e: the line becomes "abc" with width 60, and d moves down,
        // so width restarts at 20.
        if (s.wrap && cp != U' ' && width + advance > maxWidth && i > begin) {
            if (lastSpace != static_cast<std::size_t>(-1) && lastSpace >= begin) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0;
                for (std::size_t k = begin; k < i; ++k) width += font.Glyph(text[k].cp).advance * scale;
            } else {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
            }
            lastSpace = static_cast<std::size_t>(-1);
        }
        if (cp == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += advance;
    }
    // Runs for empty text too, which therefore counts as one line, as does the empty rest after a
    // final newline.
    lines.push_back({begin, text.size(), width});

    // Trailing blanks do not count towards alignment.
    for (Line& line : lines) {
        while (line.end > line.begin && text[line.end - 1].cp == U' ') {
            line.width -= font.Glyph(U' ').advance * scale;
            --line.end;
        }
    }

    const float lineHeight = font.LineHeight() * scale * s.lineSpacing;
    result.lineCount = static_cast<int>(lines.size());
    result.height = lineHeight * static_cast<float>(lines.size());
    for (const Line& line : lines) result.width = std::max(result.width, line.width);
    result.fits = result.width <= maxWidth && result.height <= area.height + 1e-3f;

    // Relies on TextAnchor listing three columns per row: LowerCenter is 7, giving column 1 and
    // row 2.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    float top = area.YMax();
    if (row == 1) top = area.y + (area.height + result.height) * 0.5f;
    if (row == 2) top = area.y + result.height;

    result.glyphs.reserve(text.size());
    // Extra line spacing is split evenly above and below the text: a 40 unit line at spacing 1.5
    // takes 60, so the first baseline drops by 10 more.
    float baseline = top - font.Ascender() * scale - (lineHeight - font.LineHeight() * scale) * 0.5f;
    for (const Line& line : lines) {
        float pen = area.x;
        if (column == 1) pen = area.x + (area.width - line.width) * 0.5f;
        if (column == 2) pen = area.XMax() - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = font.Glyph(text[i].cp);
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                result.glyphs.push_back({Rect{pen + g.bearing.x * scale, baseline + g.bearing.y * scale, g.size.x * scale,
                                              g.size.y * scale},
                                         g.uv, text[i].color});
            }
            pen += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

TextLayoutResult LayOutTextBestFit(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area,
                                   TextSettings s, float minSize, float maxSize) {
    TextLayoutResult result;
    LayOutTextBestFitInto(text, font, area, s, minSize, maxSize, result);
    return result;
}

void LayOutTextBestFitInto(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area, TextSettings s,
                           float minSize, float maxSize, TextLayoutResult& out) {
    // Bounds are rounded inward to whole sizes: 10.5 to 40.9 searches 11 to 40, and a maximum
    // below the minimum leaves just the minimum.
    int lo = static_cast<int>(std::ceil(std::max(minSize, 1.0f)));
    int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
    // Binary search for the largest size that fits; fitting shrinks with size.
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        s.fontSize = static_cast<float>(mid);
        LayOutTextInto(text, font, area, s, out);
        if (out.fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    s.fontSize = static_cast<float>(best);
    // The last size tried may be one that did not fit, so the chosen size is laid out again.
    LayOutTextInto(text, font, area, s, out);
}

} // namespace encore
