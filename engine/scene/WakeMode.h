// How an asleep node subtree carries on when it wakes: where it stopped (its time stayed
// paused), or caught up with the game time it slept, as if it had never slept.
#pragma once

#include <cstdint>

namespace encore {

enum class WakeMode : std::uint8_t {
    /// Paused state resumes exactly where it stopped.
    Resume,
    /// Tweens move on by the frames they missed; components get OnCatchUp with the seconds slept.
    CatchUp,
};

} // namespace encore
