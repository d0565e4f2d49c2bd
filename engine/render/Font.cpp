/*
 * Loads fonts by name, rasterises glyphs on demand into one coverage atlas per font object, and
 * measures text from the same glyphs. Get tries a shared cache, then searches the font folders and
 * has Load open the face and fill in printable ASCII. From then on, measuring or asking for an
 * unseen code point may add pixels to the atlas and raise its version. AtlasTexture compares that
 * version with the one it last converted, so it belongs after the glyphs of a frame have been
 * requested.
 */
#include "engine/render/Font.h"

#include "engine/scene/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>
#include <set>

namespace encore {

namespace {

// A null ft marks a failed start of FreeType; Load checks it and gives up before opening a face.
struct Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    }
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

Library& FreeType() {
    static Library library;
    return library;
}

// Folders searched for font files, in order: the system's font folders.
const std::vector<std::string>& SearchFolders() {
#ifdef __EMSCRIPTEN__
    // A browser has no font folders to read: the page's data carries the fonts in /fonts.
    static const std::vector<std::string> folders{"/fonts"};
#else
    static const std::vector<std::string> folders{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype",
                                                  "/usr/local/share/fonts", "/usr/share/fonts"};
#endif
    return folders;
}

// Keyed by name and clamped pixel size. The weak pointers keep no font alive: once its last user
// lets go, the entry expires and the next Get loads the font again.
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
    return cache;
}

// Names are stored without a size, so a failure at one size also stops loads of that name at other
// sizes until ClearCache.
std::set<std::string>& FailedNames() {
    static std::set<std::string> failed;
    return failed;
}

/// A font name is a bare file name: no folders, so a setting can only pick a font, never a path.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    // Single dots are allowed for extensions, so the parent folder ".." needs its own test; a name
    // like "a..b" is refused with it.
    return name.find("..") == std::string_view::npos;
}

// Tries the exact name, then ".ttf", then ".otf" in each folder, and looks into sub-folders only
// when no folder holds the file directly. The error code makes a folder that does not exist count
// as empty instead of throwing. An empty result means not found.
std::string FindFontFile(const std::string& name) {
    std::error_code ec;
    for (const std::string& folder : SearchFolders()) {
        for (const std::string& candidate : {name, name + ".ttf", name + ".otf"}) {
            const std::filesystem::path direct = std::filesystem::path(folder) / candidate;
            if (std::filesystem::is_regular_file(direct, ec)) return direct.string();
        }
    }
    // One level of sub-folders (fonts are usually grouped by family).
    for (const std::string& folder : SearchFolders()) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (!entry.is_directory(ec)) continue;
            for (const std::string& candidate : {name, name + ".ttf", name + ".otf"}) {
                const std::filesystem::path p = entry.path() / candidate;
                if (std::filesystem::is_regular_file(p, ec)) return p.string();
            }
        }
    }
    return {};
}

// FreeType's 26.6 fixed point has 64 units to the pixel, so an advance of 640 becomes 10 pixels.
constexpr float k26_6 = 1.0f / 64.0f;

} // namespace

// Owns the face, so a Load that fails after opening it still releases it when the half-built font
// is destroyed.
struct Font::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

// Fonts still held elsewhere live on, but a later Get no longer finds them and loads a second
// copy.
void Font::ClearCache() {
    Cache().clear();
    FailedNames().clear();
}

std::shared_ptr<Font> Font::Get(std::string_view name, int pixelSize) {
    const std::string key(name);
    // Clamping comes before the lookup, so requests for 256 and 300 share one cache entry.
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto& cache = Cache();
    auto it = cache.find({key, pixelSize});
    if (it != cache.end()) {
        if (auto live = it->second.lock()) return live;
    }
    // A name that failed once is not searched (nor logged) again: labels ask every frame.
    std::set<std::string>& failed = FailedNames();
    if (failed.contains(key)) return nullptr;
    auto fail = [&](const std::string& message) -> std::shared_ptr<Font> {
        Log::Error("font '" + key + "': " + message);
        failed.insert(key);
        return nullptr;
    };
    if (!IsSafeName(key)) return fail("expected a font file name (letters, digits, '-', '_', '.'), not a path");
    const std::string path = FindFontFile(key);
    if (path.empty()) return fail("not found in the font folders");
    std::shared_ptr<Font> font(new Font());
    font->_name = key;
    if (!font->Load(path, pixelSize)) return fail(path + " could not be read as a font");
    // Reached only after a successful Load; the assignment also replaces an expired entry under
    // the same key.
    cache[{key, pixelSize}] = font;
    return font;
}

bool Font::Load(const std::string& path, int pixelSize) {
    FT_Library ft = FreeType().ft;
    if (!ft) return false;
    _impl = std::make_unique<Impl>();
    if (FT_New_Face(ft, path.c_str(), 0, &_impl->face) != 0) return false;
    if (FT_Set_Pixel_Sizes(_impl->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    _pixelSize = pixelSize;
    const FT_Size_Metrics& m = _impl->face->size->metrics;
    _ascender = static_cast<float>(m.ascender) * k26_6;
    _descender = static_cast<float>(m.descender) * k26_6;
    _lineHeight = static_cast<float>(m.height) * k26_6;
    // Larger glyphs get a larger atlas: size 48 uses 512, 49 uses 1024 and 97 uses 2048. The side
    // is fixed from here on, since glyph coordinates are stored as fractions of it.
    _atlasSize = pixelSize <= 48 ? 512 : (pixelSize <= 96 ? 1024 : 2048);
    _atlas.assign(static_cast<std::size_t>(_atlasSize) * _atlasSize, 0);
    // A solid block in the corner (texel 0..3) for untextured quads drawn with the atlas bound.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) _atlas[static_cast<std::size_t>(y) * _atlasSize + x] = 255;
    // The first shelf starts to the right of the solid block, leaving column 3 as the gap.
    _shelfX = 4;
    for (char32_t c = 32; c < 127; ++c) GetGlyph(c);
    return true;
}

Glyph Font::Rasterise(char32_t codepoint) {
    Glyph g;
    g.codepoint = codepoint;
    FT_Face face = _impl->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 means the font lacks the character. If it has no U+FFFD either, the index stays 0
    // and the font's own missing-glyph shape is drawn.
    if (index == 0) index = FT_Get_Char_Index(face, 0xFFFD);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) * k26_6;
    g.bearing = Vec2{static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    // Blanks such as the space keep their advance but take no atlas room and leave the version
    // alone.
    if (w == 0 || h == 0) return g;
    // Shelf packing with a one-pixel gap.
    if (_shelfX + w + 1 > _atlasSize) {
        // The row is full, so a new shelf opens above the tallest glyph of this one. At side 512,
        // x 500 and width 12 need 513 and wrap.
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    // A glyph that does not fit keeps its advance with a zero size, so text still lays out around
    // it. The flag limits the warning to one per font.
    if (_shelfY + h + 1 > _atlasSize) {
        if (!_atlasFullLogged) Log::Warning("font '" + _name + "': glyph atlas is full; further glyphs are blank");
        _atlasFullLogged = true;
        return g;
    }
    const int x0 = _shelfX, y0 = _shelfY;
    for (int row = 0; row < h; ++row) {
        // FreeType rows run top to bottom; the atlas runs bottom to top.
        const std::uint8_t* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
        // The vertical flip: for a glyph 10 rows high, source row 0 lands at y0 + 9 and row 9 at
        // y0.
        std::uint8_t* dst = &_atlas[static_cast<std::size_t>(y0 + (h - 1 - row)) * _atlasSize + x0];
        std::copy(src, src + w, dst);
    }
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    const float s = 1.0f / static_cast<float>(_atlasSize);
    g.size = Vec2{static_cast<float>(w), static_cast<float>(h)};
    g.uv = Rect{x0 * s, y0 * s, w * s, h * s};
    // Tells AtlasTexture that its copy is out of date; it must rise whenever atlas pixels change.
    ++_version;
    return g;
}

const Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return it->second;
    // Blank and failed results are stored too, so they are not retried. References handed out stay
    // valid as the map grows, because unordered_map does not move its elements.
    return _glyphs.emplace(codepoint, Rasterise(codepoint)).first->second;
}

float Font::Kerning(char32_t left, char32_t right) {
    FT_Face face = _impl->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector k{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &k) != 0) {
        return 0.0f;
    }
    return static_cast<float>(k.x) * k26_6;
}

float Font::LineWidth(std::u32string_view line) {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += GetGlyph(line[i]).advance;
        // Kerning applies between neighbours only, so the last glyph adds just its advance.
        if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1]);
    }
    return width;
}

Vec2 Font::MeasureText(std::string_view utf8) {
    const std::u32string text = DecodeUtf8(utf8);
    float widest = 0.0f;
    int lines = 1;
    std::size_t start = 0;
    // Runs one step past the end so that the last line is measured without a closing '\n'. Empty
    // text therefore has width 0 and the height of one line, and "ab\n" counts two lines.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            widest = std::max(widest, LineWidth(std::u32string_view(text).substr(start, i - start)));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    }
    return Vec2{widest, static_cast<float>(lines) * _lineHeight};
}

TexturePtr Font::AtlasTexture() {
    if (!_texture) _texture = std::make_shared<Texture>();
    // The font's version starts at 1 and the texture's at 0, so the first call always fills the
    // texture. Later refreshes go into the same Texture object, which earlier callers may still
    // hold.
    if (_textureVersion != _version) {
        std::vector<std::uint8_t> rgba(_atlas.size() * 4);
        for (std::size_t i = 0; i < _atlas.size(); ++i) {
            rgba[i * 4 + 0] = 255;
            rgba[i * 4 + 1] = 255;
            rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = _atlas[i];
        }
        _texture->SetPixels(_atlasSize, _atlasSize, std::move(rgba));
        _textureVersion = _version;
    }
    return _texture;
}

// The lead byte gives the number of continuation bytes, and each of those adds six bits: C3 A9
// starts as 3 and becomes 3 * 64 + 41 = 233, U+00E9.
std::u32string Font::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Besides broken sequences, this rejects values written in more bytes than they need (C0
        // 80 decodes to 0, below 0x80), surrogates, and values beyond the Unicode range.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so decoding resumes at the very next one and no valid
            // character after it is lost. A cut-off E2 82 thus yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace encore
