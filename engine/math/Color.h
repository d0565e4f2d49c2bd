// RGBA colour with components in [0, 1], plus the named colours and hex parsing the UI markup uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace encore {

struct Color {
    float r = 1.0f; ///< red, 0..1
    float g = 1.0f; ///< green, 0..1
    float b = 1.0f; ///< blue, 0..1
    float a = 1.0f; ///< alpha (opacity), 0..1

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// Colour from 0xRRGGBB and an alpha.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    /// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "yellow", ...).
    static std::optional<Color> Parse(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
    static Color Lerp(const Color& a, const Color& b, float t);

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color{x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
};

namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 0.92f, 0.016f, 1};
} // namespace colors

} // namespace encore
