/*
 * Packs rectangles into a square four-channel picture on shelves, filled along x and stacked along
 * y. Only the current shelf takes new ones; room left on earlier shelves is not used again.
 * Restoring puts back the pixels and the shelf position together, so allocation continues after
 * the restored pictures.
 */
#include "engine/ui/UiAtlas.h"

namespace encore {

UiAtlas::UiAtlas(int size) : _size(size), _pixels(static_cast<std::size_t>(size) * size * 4, 0) {}

std::optional<Vec2> UiAtlas::Allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w + 1 > _size || h + 1 > _size) return std::nullopt;
    // The extra 1 leaves a one-pixel gap between neighbours. At size 64, two 30 by 10 pictures
    // land at x 0 and 31, and a third opens a shelf at y 11.
    if (_shelfX + w + 1 > _size) {
        _shelfY += _shelfHeight + 1;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + 1 > _size) return std::nullopt;
    const Vec2 at{static_cast<float>(_shelfX), static_cast<float>(_shelfY)};
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return at;
}

bool UiAtlas::Restore(const Packing& packing, const std::uint8_t* pixels, int rows) {
    const bool fits = packing.shelfX >= 0 && packing.shelfX <= _size && packing.shelfY >= 0 && packing.shelfHeight >= 0 &&
                      packing.shelfY <= _size - packing.shelfHeight;
    // The row count is summed only once the bounds hold, and a refusal leaves the atlas unchanged.
    if (!fits || !pixels || rows != std::min(_size, packing.shelfY + packing.shelfHeight)) return false;
    std::copy_n(pixels, static_cast<std::size_t>(rows) * _size * 4, _pixels.begin());
    _shelfX = packing.shelfX;
    _shelfY = packing.shelfY;
    _shelfHeight = packing.shelfHeight;
    MarkChanged();
    return true;
}

void UiAtlas::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= _size || y >= _size) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _size + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

Rect UiAtlas::UvOf(float x, float y, float w, float h) const {
    const float s = static_cast<float>(_size);
    return Rect{x / s, y / s, w / s, h / s};
}

} // namespace encore
