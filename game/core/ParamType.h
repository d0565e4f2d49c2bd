// Which axis a transform helper changes: X = 0, Y = 1, Z = 2.
#pragma once

#include <cstdint>

namespace encore {

enum class ParamType : std::int32_t {
    X = 0,
    Y = 1,
    Z = 2,
};

} // namespace encore
