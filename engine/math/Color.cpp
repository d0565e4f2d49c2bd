/*
 * Turns colour text into RGBA values and blends two colours. Parse takes text starting with '#' as
 * hex digits and looks anything else up in a fixed name table, ignoring case. Text that fits
 * neither form gives an empty optional, so callers decide on the fallback.
 */
#include "engine/math/Color.h"

#include "engine/math/Math.h"

#include <array>
#include <cctype>
#include <string>

namespace encore {

namespace {

// Returns -1 for a character that is not a hex digit, which Parse uses to reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case, because Parse lowers the input before comparing. Some values differ
// from the constants of the same name: "green" is 0x008000 while colors::kGreen is full green,
// which is "lime" here.
constexpr std::array kNamed{
    NamedColor{"white", colors::kWhite},          NamedColor{"black", colors::kBlack},
    NamedColor{"red", colors::kRed},              NamedColor{"green", Color::Hex(0x008000)},
    NamedColor{"blue", colors::kBlue},            NamedColor{"yellow", Color::Hex(0xffff00)},
    NamedColor{"orange", Color::Hex(0xffa500)},   NamedColor{"purple", Color::Hex(0x800080)},
    NamedColor{"cyan", Color::Hex(0x00ffff)},     NamedColor{"magenta", Color::Hex(0xff00ff)},
    NamedColor{"grey", Color::Hex(0x808080)},     NamedColor{"gray", Color::Hex(0x808080)},
    NamedColor{"lime", Color::Hex(0x00ff00)},     NamedColor{"brown", Color::Hex(0xa52a2a)},
    NamedColor{"navy", Color::Hex(0x000080)},     NamedColor{"silver", Color::Hex(0xc0c0c0)},
    NamedColor{"teal", Color::Hex(0x008080)},     NamedColor{"maroon", Color::Hex(0x800000)},
    NamedColor{"olive", Color::Hex(0x808000)},    NamedColor{"aqua", Color::Hex(0x00ffff)},
    NamedColor{"lightblue", Color::Hex(0xadd8e6)}, NamedColor{"darkblue", Color::Hex(0x0000a0)},
    NamedColor{"clear", colors::kClear},
};

} // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        const std::string_view hex = text.substr(1);
        std::array<int, 8> d{};
        for (size_t i = 0; i < hex.size(); ++i) {
            // The size test runs before the write, so a ninth digit is rejected without touching
            // the array.
            if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        }
        auto pair = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
        switch (hex.size()) {
        // Multiplying by 17 doubles a digit, as "#rgb" shorthand requires: 8 becomes 136, which is
        // 0x88.
        case 3: return Color{d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f};
        case 4: return Color{d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, d[3] * 17 / 255.0f};
        case 6: return Color{pair(0), pair(2), pair(4), 1.0f};
        case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
        default: return std::nullopt;
        }
    }
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNamed) {
        if (n.name == lower) return n.color;
    }
    return std::nullopt;
}

// Alpha blends like the other channels: halfway from kWhite to kClear gives 0.5 in all four.
Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace encore
