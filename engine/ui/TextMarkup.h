// Colour markup of text labels: "<color=red>...</color>" and "<color=#0080ff>...</color>"
// (names or #rgb / #rrggbb / #rrggbbaa, optionally quoted), nested. Anything that is not a
// well-formed colour tag stays literal text; an unmatched closing tag is kept as text too.
#pragma once

#include "engine/math/Color.h"

#include <string_view>
#include <vector>

namespace encore {

struct MarkedChar {
    char32_t cp;  ///< code point
    Color color;  ///< colour from the innermost open tag, or the base colour
};

/// Decodes UTF-8 text with colour markup into coloured code points.
std::vector<MarkedChar> ParseColorMarkup(std::string_view text, const Color& base);
/// Same without markup: every character gets the base colour.
std::vector<MarkedChar> PlainText(std::string_view text, const Color& base);
/// The two above into `out` (replaced, its storage reused): a label whose text changes in a
/// running frame decodes it without allocating once the list is big enough.
void ParseColorMarkupInto(std::string_view text, const Color& base, std::vector<MarkedChar>& out);
void PlainTextInto(std::string_view text, const Color& base, std::vector<MarkedChar>& out);

} // namespace encore
