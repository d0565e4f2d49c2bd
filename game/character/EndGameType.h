// The kinds of finale a goal line can start. Stored in data by number, so values never change.
#pragma once

#include <cstdint>

namespace encore {

enum class EndGameType : std::int32_t {
    StageDive = 0, ///< run out over the bonus panels, then onto the stage or into the seats
};

} // namespace encore
