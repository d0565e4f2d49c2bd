// Process-wide events outside a run (the hidden developer access).
// One channel of the event bus (InGameEvents); a value carries no payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace encore {

enum class SystemEventType : std::int32_t {
    RuntimeDebugEnabled = 0,
};

namespace detail {
inline constexpr std::array<std::string_view, 1> kSystemEventTypeNames{
    "RuntimeDebugEnabled",
};
} // namespace detail

/// Number of values of SystemEventType.
inline constexpr int kSystemEventTypeCount = 1;

/// The value's name ("RuntimeDebugEnabled"); empty for a number outside the enumeration.
constexpr std::string_view ToString(SystemEventType value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < kSystemEventTypeCount ? detail::kSystemEventTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

/// Reads a value by its exact name; false (out unchanged) when the name is unknown.
constexpr bool TryParse(std::string_view name, SystemEventType& out) {
    for (std::size_t i = 0; i < detail::kSystemEventTypeNames.size(); ++i) {
        if (detail::kSystemEventTypeNames[i] == name) {
            out = static_cast<SystemEventType>(i);
            return true;
        }
    }
    return false;
}

} // namespace encore
