#include "engine/ui/GlyphOutlines.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace encore {

GlyphOutlines::GlyphOutlines(UiAtlas& atlas) : _atlas(atlas) {
    _entries.reserve(kReservedPictures);
    _glyph.reserve(static_cast<std::size_t>(kReservedGlyphTexels));
}

const std::array<Vec2, 8>& GlyphOutlines::Ring() {
    static constexpr float d = 0.7071f;
    static const std::array<Vec2, 8> ring = {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1},
                                             Vec2{d, d}, Vec2{-d, d}, Vec2{d, -d}, Vec2{-d, -d}};
    return ring;
}

const GlyphOutlines::Picture* GlyphOutlines::Find(const Rect& glyphUv, float radius) {
    const float n = static_cast<float>(_atlas.Size());
    const long steps = std::lround(radius / kRadiusStep);
    const long gx = std::lround(glyphUv.x * n), gy = std::lround(glyphUv.y * n);
    const long gw = std::lround(glyphUv.width * n), gh = std::lround(glyphUv.height * n);
    if (steps <= 0 || steps > 0xffff || gw <= 0 || gh <= 0 || gx < 0 || gy < 0 || gx > 0xffff || gy > 0xffff) return nullptr;
    const std::uint64_t key = static_cast<std::uint64_t>(gx) | (static_cast<std::uint64_t>(gy) << 16) |
                              (static_cast<std::uint64_t>(steps) << 32);
    auto it = std::lower_bound(_entries.begin(), _entries.end(), key, [](const Entry& e, std::uint64_t k) { return e.key < k; });
    if (it == _entries.end() || it->key != key) {
        Entry entry{key, {}, false};
        entry.made = Make(static_cast<int>(gx), static_cast<int>(gy), static_cast<int>(gw), static_cast<int>(gh),
                          static_cast<float>(steps) * kRadiusStep, entry.picture);
        it = _entries.insert(it, entry);
    }
    return it->made ? &it->picture : nullptr;
}

bool GlyphOutlines::Make(int gx, int gy, int gw, int gh, float radius, Picture& out) {
    const int pad = static_cast<int>(std::ceil(radius)) + 1;
    const int w = gw + 2 * pad, h = gh + 2 * pad;
    // Outlines stay out of the page's last quarter, which is kept for glyphs a text shows later
    // (another language's, say): without a picture an outline is still drawn, as copies.
    // A new shelf would start one row above the used ones; one texel of clear margin on every
    // side of the picture, as glyphs have.
    const bool room = _atlas.UsedRows() + 1 + h + 2 <= _atlas.Size() - _atlas.Size() / 4;
    const auto at = room ? _atlas.Allocate(w + 2, h + 2) : std::nullopt;
    if (!at) {
        if (!_roomWarned) Log::Warning("Interface outlines: no more room in the interface atlas; further outlines are drawn as copies");
        _roomWarned = true;
        return false;
    }
    _glyph.assign(static_cast<std::size_t>(gw) * gh, 0.0f);
    const int size = _atlas.Size();
    const auto& pixels = _atlas.Pixels();
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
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
            for (const Vec2& o : Ring()) clear *= 1.0f - copy(tx - o.x * radius, ty - o.y * radius);
            _atlas.SetPixel(ax + x, ay + y, 255, 255, 255, static_cast<std::uint8_t>(std::lround((1.0f - clear) * 255.0f)));
        }
    }
    _atlas.MarkChanged();
    out.uv = _atlas.UvOf(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h));
    out.pad = static_cast<float>(pad);
    return true;
}

} // namespace encore
