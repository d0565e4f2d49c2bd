// Whether a musician on the course costs the character popularity (a rival) or gives it
// (a supporter). The numbers are stored in data.
#pragma once

#include <cstdint>

namespace encore {

enum class InteractiveCharacterType : std::int32_t {
    Enemy = 0,
    Supporter = 1,
};

} // namespace encore
