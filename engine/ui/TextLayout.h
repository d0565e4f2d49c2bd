// Lays coloured characters out in a rectangle: line breaks, word wrapping, alignment, and the
// largest size that fits ("best fit"). Output is a list of glyph quads in the rectangle's space.
#pragma once

#include "engine/ui/FontFace.h"
#include "engine/ui/TextMarkup.h"

#include <vector>

namespace encore {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    float fontSize = 40.0f;       ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;             ///< break lines at spaces to stay inside the width
    float lineSpacing = 1.0f;     ///< multiplier of the font's line height
};

struct LaidGlyph {
    Rect rect;    ///< in the layout rectangle's space
    Rect uv;      ///< in the UI atlas
    Color color;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    int lineCount = 0;
    float width = 0;   ///< widest line, canvas units
    float height = 0;  ///< all lines, canvas units
    float fontSize = 0;
    bool fits = true;  ///< inside the rectangle in both directions
};

/// Lays `text` out in `area` at settings.fontSize.
TextLayoutResult LayOutText(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area, const TextSettings& settings);
/// The largest whole size in [minSize, maxSize] whose layout fits (minSize when none does).
TextLayoutResult LayOutTextBestFit(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area,
                                   TextSettings settings, float minSize, float maxSize);
/// The two above into `out` (replaced, its glyph list's storage reused): a label laid out again
/// in a running frame allocates nothing once its lists are big enough.
void LayOutTextInto(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area, const TextSettings& settings,
                    TextLayoutResult& out);
void LayOutTextBestFitInto(const std::vector<MarkedChar>& text, FontFace& font, const Rect& area, TextSettings settings,
                           float minSize, float maxSize, TextLayoutResult& out);

} // namespace encore
