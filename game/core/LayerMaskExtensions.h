// Layer-mask test used to skip excluded layers (a mask holds bit n for layer n).
#pragma once

#include <cstdint>

namespace encore {

struct LayerMaskExtensions {
    /// True when bit `layer` (taken modulo 32, so -1 is 31) of the mask is set.
    static constexpr bool Contains(std::uint32_t mask, int layer) {
        return ((mask >> (static_cast<std::uint32_t>(layer) & 31u)) & 1u) != 0u;
    }
};

} // namespace encore
