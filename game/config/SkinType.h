// Which part of the character a skin dresses: the character itself or its guitar.
#pragma once

#include <cstdint>

namespace encore {

enum class SkinType : std::int32_t {
    Char = 0,    ///< character skins
    Barbell = 1, ///< guitar skins
};

} // namespace encore
