// Sex of a named bot player in the country lists.
#pragma once

#include <cstdint>

namespace encore {

enum class SexType : std::int32_t {
    Man = 0,
    Woman = 1,
};

} // namespace encore
