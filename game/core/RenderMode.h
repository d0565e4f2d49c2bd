// Blend modes of the standard lit shader, by their stored "_Mode" numbers.
#pragma once

#include <cstdint>

namespace encore {

enum class RenderMode : std::int32_t {
    Opaque = 0,
    Cutout = 1,
    Fade = 2,
    Transparent = 3,
};

} // namespace encore
