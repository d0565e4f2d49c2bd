// The three looks of a door frame: good, bad, or a mystery that hides which is which.
#pragma once

#include <cstdint>

namespace encore {

enum class BinaryDoorModel : std::int32_t {
    Good = 0,
    Bad = 1,
    Mystery = 2,
};

} // namespace encore
