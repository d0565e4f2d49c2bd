/*
 * Copies glyph pictures from the font's alpha atlas into the shared UI atlas the first time a
 * character is asked for. Later requests come from the _glyphs cache. Pixels are white with the
 * font's alpha, so the vertex colour tints the text.
 */
#include "engine/ui/UiFont.h"

#include "engine/scene/Log.h"

#include <cmath>

namespace encore {

UiFont::UiFont(FontPtr font, UiAtlas& atlas) : _font(std::move(font)), _atlas(atlas) {}

const GlyphInfo& UiFont::Glyph(char32_t cp) {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    const encore::Glyph& g = _font->GetGlyph(cp);
    GlyphInfo info;
    info.advance = g.advance;
    info.size = g.size;
    // A top edge at 10 and a height of 12 give a bottom edge at -2.
    info.bearing = Vec2{g.bearing.x, g.bearing.y - g.size.y}; // the font gives the top edge
    const int w = static_cast<int>(g.size.x), h = static_cast<int>(g.size.y);
    if (w > 0 && h > 0) {
        // One pixel of clear margin on every side keeps filtering from bleeding.
        const auto at = _atlas.Allocate(w + 2, h + 2);
        if (!at) {
            Log::Warning("Interface font: the interface atlas is full; a glyph is drawn blank");
            // The blank result is cached below, so the warning comes once per character, and the
            // advance still keeps the text spacing.
            info.size = Vec2{0.0f};
        } else {
            const int n = _font->AtlasSize();
            // Rounding recovers whole pixels: 127.99 must become 128, not 127.
            const int sx = static_cast<int>(std::lround(g.uv.x * n)), sy = static_cast<int>(std::lround(g.uv.y * n));
            const auto& src = _font->AtlasAlpha();
            const int ax = static_cast<int>(at->x) + 1, ay = static_cast<int>(at->y) + 1;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = static_cast<std::size_t>(sy + y) * n + static_cast<std::size_t>(sx + x);
                    _atlas.SetPixel(ax + x, ay + y, 255, 255, 255, i < src.size() ? src[i] : 0);
                }
            }
            _atlas.MarkChanged();
            info.uv = _atlas.UvOf(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h));
        }
    }
    return _glyphs[cp] = info;
}

} // namespace encore
