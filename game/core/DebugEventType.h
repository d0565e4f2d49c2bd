// Developer menu events: presets created, changed or deleted, and settings to sync.
// One channel of the event bus (InGameEvents); a value carries no payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace encore {

enum class DebugEventType : std::int32_t {
    NeedsSyncSettings = 0,
    PresetCreated = 1,
    PresetOverwrote = 2,
    PresetChanged = 3,
    PresetDeleted = 4,
    NeedsDefaultValues = 5,
};

namespace detail {
inline constexpr std::array<std::string_view, 6> kDebugEventTypeNames{
    "NeedsSyncSettings",
    "PresetCreated",
    "PresetOverwrote",
    "PresetChanged",
    "PresetDeleted",
    "NeedsDefaultValues",
};
} // namespace detail

/// Number of values of DebugEventType.
inline constexpr int kDebugEventTypeCount = 6;

/// The value's name ("NeedsSyncSettings"); empty for a number outside the enumeration.
constexpr std::string_view ToString(DebugEventType value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < kDebugEventTypeCount ? detail::kDebugEventTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

/// Reads a value by its exact name; false (out unchanged) when the name is unknown.
constexpr bool TryParse(std::string_view name, DebugEventType& out) {
    for (std::size_t i = 0; i < detail::kDebugEventTypeNames.size(); ++i) {
        if (detail::kDebugEventTypeNames[i] == name) {
            out = static_cast<DebugEventType>(i);
            return true;
        }
    }
    return false;
}

} // namespace encore
