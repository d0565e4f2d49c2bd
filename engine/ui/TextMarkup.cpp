/*
 * Decodes UTF-8 into code points that each carry their colour. The markup variant keeps a stack of
 * open colours: an accepted opening tag pushes, a closing tag pops, and the top one colours the
 * next character. In "a<color=red>b</color>c" only b is red.
 */
#include "engine/ui/TextMarkup.h"

#include "engine/ui/Utf8.h"

namespace encore {

std::vector<MarkedChar> PlainText(std::string_view text, const Color& base) {
    std::vector<MarkedChar> out;
    PlainTextInto(text, base, out);
    return out;
}

std::vector<MarkedChar> ParseColorMarkup(std::string_view text, const Color& base) {
    std::vector<MarkedChar> out;
    ParseColorMarkupInto(text, base, out);
    return out;
}

void PlainTextInto(std::string_view text, const Color& base, std::vector<MarkedChar>& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back({utf8::Next(text, pos), base});
}

void ParseColorMarkupInto(std::string_view text, const Color& base, std::vector<MarkedChar>& out) {
    out.clear();
    // Open colours, innermost last; kept between calls (main thread only, as the interface is).
    static std::vector<Color> stack;
    // A tag left open by the previous text must not colour this one.
    stack.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '<') {
            const std::size_t close = text.find('>', pos);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(pos + 1, close - pos - 1);
                if (tag == "/color" && !stack.empty()) {
                    stack.pop_back();
                    pos = close + 1;
                    continue;
                }
                constexpr std::string_view kOpen = "color=";
                if (tag.substr(0, kOpen.size()) == kOpen) {
                    std::string_view value = tag.substr(kOpen.size());
                    // The size check keeps a lone quote from counting as both ends.
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (auto c = Color::Parse(value)) {
                        stack.push_back(*c);
                        pos = close + 1;
                        continue;
                    }
                }
            }
        }
        // Reached for a refused tag too: only its '<' is taken here, so the characters after it
        // are scanned again and may hold a valid tag.
        const char32_t cp = utf8::Next(text, pos);
        out.push_back({cp, stack.empty() ? base : stack.back()});
    }
}

} // namespace encore
