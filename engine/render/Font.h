// A TrueType font rasterised by FreeType into a glyph atlas at one pixel size. The CPU side
// (metrics, kerning, text measuring, the atlas pixels) works without GL, so UI layout can be
// tested headless; AtlasTexture() hands the renderer and the UI an RGBA texture of it (white,
// glyph coverage in alpha). Fonts are found by name in the system font folders at run time.
#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace encore {

struct Glyph {
    char32_t codepoint = 0;
    /// Pen advance to the next glyph, pixels.
    float advance = 0.0f;
    /// Offset from the pen position on the baseline to the bitmap's left and top edge, pixels
    /// (y up: a positive y is above the baseline).
    Vec2 bearing{0.0f};
    /// Bitmap size, pixels (zero for blanks).
    Vec2 size{0.0f};
    /// Texture coordinates of the bitmap in the atlas: lower-left (x, y) and size (w, h).
    Rect uv{};
};

class Font {
public:
    /// The font `name` (a file name in the font folders, with or without ".ttf", such as
    /// "DejaVuSans" or "DejaVuSans-Bold") at `pixelSize` (4..256), loaded once and shared.
    /// nullptr (logged once) when the font cannot be found or read.
    static std::shared_ptr<Font> Get(std::string_view name, int pixelSize);
    /// The default UI font at the size.
    static std::shared_ptr<Font> Default(int pixelSize) { return Get(kDefaultName, pixelSize); }
    /// Drops every cached font and the memory of names that failed (tests).
    static void ClearCache();
    /// Decodes UTF-8; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

    static constexpr const char* kDefaultName = "DejaVuSans";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return _pixelSize; }
    const std::string& Name() const { return _name; }
    /// Baseline to baseline, pixels.
    float LineHeight() const { return _lineHeight; }
    /// Above / below the baseline, pixels (descender is negative).
    float Ascender() const { return _ascender; }
    float Descender() const { return _descender; }

    /// The glyph for a code point, rasterised on first use; missing code points give the
    /// font's replacement glyph.
    const Glyph& GetGlyph(char32_t codepoint);
    /// Extra advance between two glyphs, pixels (usually negative or zero).
    float Kerning(char32_t left, char32_t right);
    /// Width of the widest line and the height of all lines ('\n' breaks lines), pixels.
    Vec2 MeasureText(std::string_view utf8);
    /// Width of one line, pixels.
    float LineWidth(std::u32string_view line);

    // --- atlas ----------------------------------------------------------------------------------
    /// Side of the square atlas, pixels.
    int AtlasSize() const { return _atlasSize; }
    /// Glyph coverage, one byte per pixel, rows bottom to top.
    const std::vector<std::uint8_t>& AtlasAlpha() const { return _atlas; }
    /// The atlas as an RGBA texture (white, coverage in alpha), refreshed when glyphs are added.
    TexturePtr AtlasTexture();
    /// Increases whenever glyphs are added to the atlas.
    std::uint64_t Version() const { return _version; }

private:
    Font() = default;
    bool Load(const std::string& path, int pixelSize);
    Glyph Rasterise(char32_t codepoint);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _name;
    int _pixelSize = 0;
    float _lineHeight = 0.0f, _ascender = 0.0f, _descender = 0.0f;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::vector<std::uint8_t> _atlas;
    int _atlasSize = 512;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    bool _atlasFullLogged = false;
    std::uint64_t _version = 1;
    TexturePtr _texture;
    std::uint64_t _textureVersion = 0;
};

using FontPtr = std::shared_ptr<Font>;

} // namespace encore
