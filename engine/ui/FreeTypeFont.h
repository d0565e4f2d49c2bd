// A TrueType font rasterised with FreeType at one base size into the UI atlas, glyph by glyph
// on first use; larger and smaller text scales the pictures.
#pragma once

#include "engine/ui/FontFace.h"
#include "engine/ui/UiAtlas.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace encore {

class FreeTypeFont : public FontFace {
public:
    /// Opens a font file; nullptr (after logging the file and the reason) when it cannot be read.
    static std::unique_ptr<FreeTypeFont> Load(const std::string& file, UiAtlas& atlas, float basePixels = 48.0f);
    /// The first of the usual system locations of the DejaVu Sans font that exists; empty if none.
    static std::string FindSystemFont();
    ~FreeTypeFont() override;

    float BaseSize() const override { return _base; }
    float Ascender() const override { return _ascender; }
    float LineHeight() const override { return _lineHeight; }
    const GlyphInfo& Glyph(char32_t cp) override;

private:
    struct Impl;
    FreeTypeFont(std::unique_ptr<Impl> impl, UiAtlas& atlas, float base);
    bool Rasterise(char32_t cp, GlyphInfo& out);

    std::unique_ptr<Impl> _impl;
    UiAtlas& _atlas;
    float _base;
    float _ascender = 0;
    float _lineHeight = 0;
    std::unordered_map<char32_t, GlyphInfo> _glyphs;
};

} // namespace encore
