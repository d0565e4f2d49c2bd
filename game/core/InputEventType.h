// Touch events of the input manager: a press began, a press ended normally.
// One channel of the event bus (InGameEvents); a value carries no payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace encore {

enum class InputEventType : std::int32_t {
    BeginTouch = 0,
    EndTouch = 1,
};

namespace detail {
inline constexpr std::array<std::string_view, 2> kInputEventTypeNames{
    "BeginTouch",
    "EndTouch",
};
} // namespace detail

/// Number of values of InputEventType.
inline constexpr int kInputEventTypeCount = 2;

/// The value's name ("BeginTouch"); empty for a number outside the enumeration.
constexpr std::string_view ToString(InputEventType value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < kInputEventTypeCount ? detail::kInputEventTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

/// Reads a value by its exact name; false (out unchanged) when the name is unknown.
constexpr bool TryParse(std::string_view name, InputEventType& out) {
    for (std::size_t i = 0; i < detail::kInputEventTypeNames.size(); ++i) {
        if (detail::kInputEventTypeNames[i] == name) {
            out = static_cast<InputEventType>(i);
            return true;
        }
    }
    return false;
}

} // namespace encore
