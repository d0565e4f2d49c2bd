// The running camera used in creative builds: straight from behind or from about 45 degrees.
#pragma once

#include <cstdint>

namespace encore {

enum class CreativeCameraAngleType : std::int32_t {
    Front = 0,
    AngleAbout45 = 1,
};

} // namespace encore
