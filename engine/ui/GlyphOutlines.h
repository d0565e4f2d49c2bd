// Outline pictures of font glyphs: a glyph's picture (in the UI atlas) grown by the ring of eight
// copies an outline is made of, computed once per glyph and ring radius into a page of their own,
// so that an outlined glyph draws its outline as one quad instead of eight and the atlas keeps its
// room for glyphs and sprites. A picture's alpha is what the eight copies blend to in one colour
// at full alpha: 1 - (1 - a1)(1 - a2)...(1 - a8).
#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/UiAtlas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace encore {

class GlyphOutlines {
public:
    struct Picture {
        Rect uv;         ///< in the outline page
        float pad = 0.0f; ///< texels the picture reaches beyond the glyph's on every side
    };
    /// Radii are rounded to this (texels): a label's best-fit size changing a little reuses a picture.
    static constexpr float kRadiusStep = 0.25f;
    /// Room made in advance: pictures, and texels of the glyph a picture is made from (a running
    /// frame that makes a picture allocates only beyond them).
    static constexpr std::size_t kReservedPictures = 512;
    static constexpr int kReservedGlyphTexels = 96 * 96;

    /// Side of the outline page, texels.
    static constexpr int kPageSize = 1024;

    /// Glyph pictures are read from `glyphs`, which must outlive the outlines.
    explicit GlyphOutlines(const UiAtlas& glyphs);

    /// The page the pictures are in.
    const UiAtlas& Page() const { return _page; }

    /// The eight offsets of an outline's copies, in units of its width.
    static const std::array<Vec2, 8>& Ring();
    /// The outline picture of the glyph picture at `glyphUv` (whole texels of the atlas, with
    /// clear texels around it) for a ring of `radius` texels, made on first use; nullptr when the
    /// radius rounds to nothing, the glyph has no picture or the page is full (the caller then
    /// draws the eight copies).
    const Picture* Find(const Rect& glyphUv, float radius);

private:
    struct Entry {
        std::uint64_t key;
        Picture picture;
        bool made; // false: the atlas had no room for it
    };
    bool Make(int gx, int gy, int gw, int gh, float radius, Picture& out);

    const UiAtlas& _glyphs;
    UiAtlas _page{kPageSize};
    std::vector<Entry> _entries; // sorted by key
    std::vector<float> _glyph;   // the glyph's alpha while a picture is made
    bool _fullWarned = false;
};

} // namespace encore
