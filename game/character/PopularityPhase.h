// The five popularity phases a run's popularity places the character in. Other systems compare
// the numbers with < and >, so the values never change.
#pragma once

#include <cstdint>

namespace encore {

enum class PopularityPhase : std::int32_t {
    Unknown = 0,  ///< ratio below 0.25
    Obscure = 1,  ///< 0.25 up to 0.5
    Known = 2,    ///< 0.5 up to 0.75
    Famous = 3,   ///< 0.75 up to 1
    Rockstar = 4, ///< the maximum
};

/// Number of values of PopularityPhase.
inline constexpr int kPopularityPhaseCount = 5;

/// The phase of a popularity ratio (value / maximum): thresholds 0.25, 0.5, 0.75 and 1, each
/// "greater than or equal", tested from the top down. A ratio that is not a number is Unknown.
constexpr PopularityPhase PhaseOfRatio(float ratio) {
    if (ratio >= 1.0f) return PopularityPhase::Rockstar;
    if (ratio >= 0.75f) return PopularityPhase::Famous;
    if (ratio >= 0.5f) return PopularityPhase::Known;
    if (ratio >= 0.25f) return PopularityPhase::Obscure;
    return PopularityPhase::Unknown;
}

} // namespace encore
