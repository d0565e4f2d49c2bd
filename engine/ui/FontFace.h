// What text layout needs from a font: metrics at a base pixel size and glyph pictures in the UI
// atlas. UiFont (over a renderer font) is the real one; tests may use a fixed-width face.
#pragma once

#include "engine/math/Rect.h"

namespace encore {

struct GlyphInfo {
    Rect uv;            ///< picture in the UI atlas (empty for blanks)
    Vec2 size{0.0f};    ///< picture size, pixels at the base size
    Vec2 bearing{0.0f}; ///< lower-left corner of the picture relative to the pen on the baseline
    float advance = 0;  ///< pen advance, pixels at the base size
};

class FontFace {
public:
    virtual ~FontFace() = default;
    /// The pixel size the metrics below are given at.
    virtual float BaseSize() const = 0;
    /// Baseline to the top of the tallest glyphs (positive), base pixels.
    virtual float Ascender() const = 0;
    /// Distance between baselines, base pixels.
    virtual float LineHeight() const = 0;
    /// Glyph of a code point (a substitute for ones the font lacks); rasterised on first use.
    virtual const GlyphInfo& Glyph(char32_t cp) = 0;
};

} // namespace encore
