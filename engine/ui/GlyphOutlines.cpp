/*
 * Turns a glyph's atlas rectangle and a ring radius into a cached outline picture. Find reduces
 * both to whole numbers, packs them into a key and looks it up in a sorted list; on a miss Make
 * reads the glyph's alpha from the atlas, blends the displaced copies and writes the result to the
 * outline page. Failures are cached too, so a key that found no room is not tried again.
 */
#include "engine/ui/GlyphOutlines.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace encore {

GlyphOutlines::GlyphOutlines(const UiAtlas& glyphs) : _glyphs(glyphs) {
    _entries.reserve(kReservedPictures);
    _glyph.reserve(static_cast<std::size_t>(kReservedGlyphTexels));
}

const std::array<Vec2, 8>& GlyphOutlines::Ring() {
    static constexpr float d = 0.7071f;
    // The diagonals use 0.7071 so that all eight offsets lie at distance 1 from the centre.
    static const std::array<Vec2, 8> ring = {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1},
                                             Vec2{d, d}, Vec2{-d, d}, Vec2{d, -d}, Vec2{-d, -d}};
    return ring;
}

const GlyphOutlines::Picture* GlyphOutlines::Find(const Rect& glyphUv, float radius) {
    const float n = static_cast<float>(_glyphs.Size());
    const long steps = std::lround(radius / kRadiusStep);
    const long gx = std::lround(glyphUv.x * n), gy = std::lround(glyphUv.y * n);
    const long gw = std::lround(glyphUv.width * n), gh = std::lround(glyphUv.height * n);
    // These requests leave no entry behind. The upper bounds also keep each number within its 16
    // bits of the key.
    if (steps <= 0 || steps > 0xffff || gw <= 0 || gh <= 0 || gx < 0 || gy < 0 || gx > 0xffff || gy > 0xffff) return nullptr;
    // Bits 0-15 hold x, 16-31 y and 32-47 the radius steps. Width and height are left out, so a
    // given corner must keep holding the same glyph.
    const std::uint64_t key = static_cast<std::uint64_t>(gx) | (static_cast<std::uint64_t>(gy) << 16) |
                              (static_cast<std::uint64_t>(steps) << 32);
    auto it = std::lower_bound(_entries.begin(), _entries.end(), key, [](const Entry& e, std::uint64_t k) { return e.key < k; });
    if (it == _entries.end() || it->key != key) {
        Entry entry{key, {}, false};
        // Make gets the rounded radius, so the picture depends on the key alone: 1.3 becomes 5
        // steps, hence 1.25.
        entry.made = Make(static_cast<int>(gx), static_cast<int>(gy), static_cast<int>(gw), static_cast<int>(gh),
                          static_cast<float>(steps) * kRadiusStep, entry.picture);
        // Inserting at the lower bound keeps the list sorted, but shifts later entries: a pointer
        // returned earlier may not survive another call.
        it = _entries.insert(it, entry);
    }
    return it->made ? &it->picture : nullptr;
}

bool GlyphOutlines::Make(int gx, int gy, int gw, int gh, float radius, Picture& out) {
    const int pad = static_cast<int>(std::ceil(radius)) + 1;
    const int w = gw + 2 * pad, h = gh + 2 * pad;
    // One texel of clear margin on every side, as glyphs have. Once the page is full an outline
    // without a picture is still drawn, as copies.
    const auto at = _page.Allocate(w + 2, h + 2);
    if (!at) {
        if (!_fullWarned) Log::Warning("Interface outlines: the outline page is full; further outlines are drawn as copies");
        _fullWarned = true;
        return false;
    }
    _glyph.assign(static_cast<std::size_t>(gw) * gh, 0.0f);
    const int size = _glyphs.Size();
    const auto& pixels = _glyphs.Pixels();
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
            // Four bytes per texel, alpha last.
            const std::size_t i = (static_cast<std::size_t>(gy + y) * size + static_cast<std::size_t>(gx + x)) * 4 + 3;
            _glyph[static_cast<std::size_t>(y) * gw + x] = pixels[i] / 255.0f;
        }
    }
    auto texel = [&](int x, int y) {
        return x < 0 || y < 0 || x >= gw || y >= gh ? 0.0f : _glyph[static_cast<std::size_t>(y) * gw + x];
    };
    // A copy is the glyph's quad, filtered: nothing outside the quad, bilinear inside it (the
    // clear texels around the glyph filtered in at its edges).
    auto copy = [&](float tx, float ty) {
        if (tx < 0.0f || ty < 0.0f || tx > static_cast<float>(gw) || ty > static_cast<float>(gh)) return 0.0f;
        // Texel centres lie at halves: tx = 0.5 reads texel 0 alone, while tx = 0 mixes it equally
        // with the clear one before it.
        const float sx = tx - 0.5f, sy = ty - 0.5f;
        const float fx0 = std::floor(sx), fy0 = std::floor(sy);
        const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
        const float fx = sx - fx0, fy = sy - fy0;
        const float bottom = texel(x0, y0) * (1.0f - fx) + texel(x0 + 1, y0) * fx;
        const float top = texel(x0, y0 + 1) * (1.0f - fx) + texel(x0 + 1, y0 + 1) * fx;
        return bottom * (1.0f - fy) + top * fy;
    };
    const int ax = static_cast<int>(at->x) + 1, ay = static_cast<int>(at->y) + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float tx = static_cast<float>(x - pad) + 0.5f, ty = static_cast<float>(y - pad) + 0.5f;
            float clear = 1.0f;
            // Multiplies what each copy lets through: two copies at 0.5 leave 0.25, giving alpha
            // 0.75, stored as 191.
            for (const Vec2& o : Ring()) clear *= 1.0f - copy(tx - o.x * radius, ty - o.y * radius);
            _page.SetPixel(ax + x, ay + y, 255, 255, 255, static_cast<std::uint8_t>(std::lround((1.0f - clear) * 255.0f)));
        }
    }
    _page.MarkChanged();
    out.uv = _page.UvOf(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h));
    out.pad = static_cast<float>(pad);
    return true;
}

} // namespace encore
