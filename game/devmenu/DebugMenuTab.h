// The four tabs of the developer menu window, in the order of their buttons.
#pragma once

#include <cstdint>

namespace encore {

enum class DebugMenuTab : std::int32_t {
    General = 0,
    Object = 1,
    UI = 2,
    Camera = 3,
};

/// Number of values of DebugMenuTab.
inline constexpr int kDebugMenuTabCount = 4;

} // namespace encore
