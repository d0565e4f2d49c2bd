// Rarity class of a skin; it sets the unlock price in the skin shop.
#pragma once

#include <cstdint>

namespace encore {

enum class SkinRarity : std::int32_t {
    Common = 0,
    Rare = 1,
    Epic = 2,
};

} // namespace encore
