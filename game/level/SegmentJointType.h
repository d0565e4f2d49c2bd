// The two corner pieces of a random level: one turns the course right, the other back left.
#pragma once

#include <cstdint>

namespace encore {

enum class SegmentJointType : std::int32_t {
    LeftCorner = 0,
    RightCorner = 1,
};

} // namespace encore
