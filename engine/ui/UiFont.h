// The interface's view of a renderer font: metrics from the font, and each glyph's picture
// copied from the font's atlas into the UI atlas on first use, so text and sprites draw from
// one texture in one batch. Larger and smaller text scales the pictures.
#pragma once

#include "engine/render/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/UiAtlas.h"

#include <unordered_map>

namespace encore {

class UiFont : public FontFace {
public:
    /// `atlas` must outlive the face.
    UiFont(FontPtr font, UiAtlas& atlas);

    float BaseSize() const override { return static_cast<float>(_font->PixelSize()); }
    float Ascender() const override { return _font->Ascender(); }
    float LineHeight() const override { return _font->LineHeight(); }
    const GlyphInfo& Glyph(char32_t cp) override;

private:
    FontPtr _font;
    UiAtlas& _atlas;
    std::unordered_map<char32_t, GlyphInfo> _glyphs;
};

} // namespace encore
