// Which way a door changes popularity. Stored in data by number.
#pragma once

#include <cstdint>

namespace encore {

enum class BinaryDoorType : std::int32_t {
    Good = 0,
    Bad = 1,
};

} // namespace encore
