/*
 * Computes easing curves as closed formulas selected by a switch, and converts curves to and from
 * their names. Evaluate clamps its input first, and each formula relies on that range. In-out
 * curves join two half-size pieces at t = 0.5, where both give 0.5. The bounce family is derived
 * from one helper, while the name lookups share a table indexed by the enum's value.
 */
#include "engine/math/Ease.h"

#include "engine/math/Math.h"

#include <array>
#include <cmath>

namespace encore {

namespace {

// This value makes the back curves overshoot by about 10%: InBack dips to roughly -0.1 near t =
// 0.42.
constexpr float kBack = 1.70158f;
// The larger factor keeps the overshoot near 10% for the in-out form, whose halves are scaled down
// by two.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature that meet at 1. The first reaches 1 at t = 1/2.75; the later
// ones dip to 0.75, 0.9375 and 0.984375, each dip a quarter as deep as the one before. Shifting t
// centres each parabola on its lowest point.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The order must match the enumerators of Ease, because EaseName and ParseEase convert by
// position; a curve added to one must be added at the same place in the other.
constexpr std::array<std::string_view, 31> kNames{
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",   "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart", "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",    "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

} // namespace

float Evaluate(Ease ease, float t) {
    using math::kPi;
    // Without the clamp the circular curves would take the square root of a negative number
    // outside [0, 1].
    t = math::Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.5 * 0.5 / 2
    // = 0.875. The higher powers follow the same pattern, with factors 4, 8 and 16 so that the
    // first half also ends at 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    // The power never reaches zero: at t = 0 it would give 2^-10, about 0.001, so the end point is
    // returned exactly. OutExpo and InOutExpo treat their ends likewise.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f) return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        // InBack turned around the end point: u runs from -1 to 0, so the overshoot goes above 1
        // before settling.
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) +
                           2.0f) / 2.0f;
    case Ease::InElastic:
        if (t <= 0.0f || t >= 1.0f) return t;
        // The sine repeats every 0.3 of t, and the offset 10.75 puts it at -1 when t = 1, so the
        // formula arrives at 1. At t = 0 it would leave about -0.0005, hence the early return.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
        if (t <= 0.0f || t >= 1.0f) return t;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
        if (t <= 0.0f || t >= 1.0f) return t;
        const float c = 2.0f * kPi / 4.5f;
        // At t = 0.5 the sine's argument is -1.125 * c, a quarter turn back, so both halves give
        // 0.5.
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
    }
    // OutBounce reversed in both time and value.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only for a value that is not an enumerator, which then behaves as linear.
    return t;
}

// The value is used directly as the index, so it must be a declared enumerator. The view refers to
// a string literal and stays valid.
std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

// The match is exact, including case: "outquad" yields nothing.
std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

} // namespace encore
