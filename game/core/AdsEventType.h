// Advertising events: banner shown, rewarded video available or not.
// One channel of the event bus (InGameEvents); a value carries no payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace encore {

enum class AdsEventType : std::int32_t {
    BannerAdsDisplayed = 0,
    RewardedAdAvailable = 1,
    RewardedAdUnavailable = 2,
};

namespace detail {
inline constexpr std::array<std::string_view, 3> kAdsEventTypeNames{
    "BannerAdsDisplayed",
    "RewardedAdAvailable",
    "RewardedAdUnavailable",
};
} // namespace detail

/// Number of values of AdsEventType.
inline constexpr int kAdsEventTypeCount = 3;

/// The value's name ("BannerAdsDisplayed"); empty for a number outside the enumeration.
constexpr std::string_view ToString(AdsEventType value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < kAdsEventTypeCount ? detail::kAdsEventTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

/// Reads a value by its exact name; false (out unchanged) when the name is unknown.
constexpr bool TryParse(std::string_view name, AdsEventType& out) {
    for (std::size_t i = 0; i < detail::kAdsEventTypeNames.size(); ++i) {
        if (detail::kAdsEventTypeNames[i] == name) {
            out = static_cast<AdsEventType>(i);
            return true;
        }
    }
    return false;
}

} // namespace encore
