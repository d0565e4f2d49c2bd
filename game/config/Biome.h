// The looks a level can take (sky, fog, background scenery); the value is also the index of the
// background child that biome shows.
#pragma once

#include <cstdint>

namespace encore {

enum class Biome : std::int32_t {
    Buildings = 0,
    Buildings2 = 1,
};

} // namespace encore
