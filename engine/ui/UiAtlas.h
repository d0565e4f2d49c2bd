// One RGBA8 texture page on the CPU that sprites and font glyphs are packed into (shelf
// packing), so most of the interface draws from a single texture. The renderer uploads it again
// whenever Version() changes.
#pragma once

#include "engine/math/Rect.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace encore {

class UiAtlas {
public:
    /// Where the shelf packing stands: the next block's corner and the open shelf's height.
    struct Packing {
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };

    explicit UiAtlas(int size = 1024);

    int Size() const { return _size; }
    /// Reserves a w x h block (1-pixel gap around it); nothing when the page is full.
    std::optional<Vec2> Allocate(int w, int h);
    /// Writes one pixel (premultiplied is not used: straight alpha).
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    /// Texture coordinates (0..1) of a block in pixels.
    Rect UvOf(float x, float y, float w, float h) const;

    Packing CurrentPacking() const { return {_shelfX, _shelfY, _shelfHeight}; }
    /// Rows from the origin that hold every block so far; the rows above are untouched.
    int UsedRows() const { return std::min(_size, _shelfY + _shelfHeight); }
    /// Puts back a page saved before at this size: its packing and its first `rows` rows of
    /// pixels (UsedRows of it). False, and nothing changed, when the packing does not fit the page
    /// or `rows` is not the packing's used rows.
    bool Restore(const Packing& packing, const std::uint8_t* pixels, int rows);

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Increases whenever pixels change.
    std::uint64_t Version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    int _size;
    std::vector<std::uint8_t> _pixels;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::uint64_t _version = 1;
};

} // namespace encore
