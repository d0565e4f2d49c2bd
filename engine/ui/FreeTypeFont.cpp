/*
 * Loads a face at one pixel size, reads its line metrics and turns characters into atlas pictures
 * on demand. Load follows the order FreeType needs (library, face, pixel size) before the
 * constructor reads the scaled metrics. Glyph answers from its cache and calls Rasterise on a
 * miss; substitutes and blanks are cached as well, so no code point is tried twice.
 */
#include "engine/ui/FreeTypeFont.h"

#include "engine/scene/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>

namespace encore {

struct FreeTypeFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first because FT_Done_FreeType also frees the library's faces; the null checks
    // cover a Load that failed partway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FreeTypeFont::FreeTypeFont(std::unique_ptr<Impl> impl, UiAtlas& atlas, float base)
    : _impl(std::move(impl)), _atlas(atlas), _base(base) {
    const FT_Size_Metrics& m = _impl->face->size->metrics;
    // FreeType gives these in 26.6 fixed point: 2880 / 64 is 45 pixels.
    _ascender = m.ascender / 64.0f;
    _lineHeight = m.height / 64.0f;
}

FreeTypeFont::~FreeTypeFont() = default;

std::string FreeTypeFont::FindSystemFont() {
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    std::error_code ec;
    for (const char* c : kCandidates) {
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return {};
}

std::unique_ptr<FreeTypeFont> FreeTypeFont::Load(const std::string& file, UiAtlas& atlas, float basePixels) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        Log::Error("Font '" + file + "': the font library could not start");
        return nullptr;
    }
    if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0) {
        Log::Error("Font '" + file + "': expected a readable TrueType or OpenType font file");
        return nullptr;
    }
    if (basePixels < 4.0f || FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(basePixels)) != 0) {
        Log::Error("Font '" + file + "': cannot be rasterised at " + std::to_string(basePixels) + " pixels");
        return nullptr;
    }
    return std::unique_ptr<FreeTypeFont>(new FreeTypeFont(std::move(impl), atlas, basePixels));
}

bool FreeTypeFont::Rasterise(char32_t cp, GlyphInfo& out) {
    FT_Face face = _impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 means the font has no glyph for the character; returning false lets Glyph substitute
    // one.
    if (index == 0 && cp != ' ') return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bmp = g->bitmap;
    out.advance = g->advance.x / 64.0f;
    out.size = Vec2{static_cast<float>(bmp.width), static_cast<float>(bmp.rows)};
    // bitmap_top is the top edge above the baseline: with top 30 and 40 rows, the lower edge is at
    // -10.
    out.bearing = Vec2{static_cast<float>(g->bitmap_left), static_cast<float>(g->bitmap_top) - bmp.rows};
    if (bmp.width == 0 || bmp.rows == 0) return true;
    // One pixel of clear margin on every side keeps filtering from bleeding.
    const int w = static_cast<int>(bmp.width) + 2, h = static_cast<int>(bmp.rows) + 2;
    const auto at = _atlas.Allocate(w, h);
    if (!at) {
        Log::Warning("Font: the interface atlas is full; a glyph is drawn blank");
        // Only the size is zeroed; the advance stays, so the text keeps its spacing, and returning
        // true caches the blank.
        out.size = Vec2{0.0f};
        return true;
    }
    const int ax = static_cast<int>(at->x), ay = static_cast<int>(at->y);
    for (unsigned row = 0; row < bmp.rows; ++row) {
        const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
        // With 10 rows, row 0 (the top) lands at ay + 10 and row 9 at ay + 1.
        const int y = ay + 1 + static_cast<int>(bmp.rows - 1 - row); // atlas rows go up
        for (unsigned x = 0; x < bmp.width; ++x) _atlas.SetPixel(ax + 1 + static_cast<int>(x), y, 255, 255, 255, src[x]);
    }
    _atlas.MarkChanged();
    out.uv = _atlas.UvOf(ax + 1.0f, ay + 1.0f, static_cast<float>(bmp.width), static_cast<float>(bmp.rows));
    return true;
}

const GlyphInfo& FreeTypeFont::Glyph(char32_t cp) {
    if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
    GlyphInfo info;
    if (!Rasterise(cp, info)) {
        if (cp != U'?') {
            // The recursion goes one level deep at most, since a failing '?' stores an empty
            // GlyphInfo instead.
            const GlyphInfo substitute = Glyph(U'?');
            return _glyphs[cp] = substitute;
        }
    }
    return _glyphs[cp] = info;
}

} // namespace encore
