// A gain that moves in a straight line to a target over a number of frames: voice fades, bus
// fades, music layers entering and leaving. Read at the start and end of a block and
// interpolated in between.
#pragma once

namespace encore {

struct GainRamp {
    float value = 1.0f;  ///< the gain now
    float target = 1.0f; ///< where it is going
    float step = 0.0f;   ///< change per frame (0 once there)

    /// Jumps to `gain`.
    void Set(float gain) {
        value = target = gain;
        step = 0.0f;
    }
    /// Moves to `gain` over `frames` (at once when frames <= 0).
    void To(float gain, int frames) {
        target = gain;
        if (frames <= 0 || gain == value) {
            Set(gain);
            return;
        }
        step = (gain - value) / static_cast<float>(frames);
    }
    /// Moves on by `frames`, stopping at the target.
    void Advance(int frames) {
        if (step == 0.0f) return;
        value += step * static_cast<float>(frames);
        if ((step > 0.0f && value >= target) || (step < 0.0f && value <= target)) Set(target);
    }
    bool Moving() const { return step != 0.0f; }
};

} // namespace encore
