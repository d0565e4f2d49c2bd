// Phase of the tracked press in the current frame. None means nothing is pressed; 0..4 are the
// engine's touch phases (engine/platform RawInput's TouchPhase has the same numbers).
#pragma once

#include <cstdint>

namespace encore {

enum class SATouchPhase : std::int32_t {
    None = -1,
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

} // namespace encore
