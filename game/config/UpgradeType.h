// The coin-priced upgrades the player can buy between runs.
#pragma once

#include <cstdint>

namespace encore {

enum class UpgradeType : std::int32_t {
    DefaultWeight = 0,
    HorizontalMoveSpeed = 1,
};

} // namespace encore
