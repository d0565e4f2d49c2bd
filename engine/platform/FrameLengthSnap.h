// Turns measured frame lengths into the lengths the game steps: a frame that took about a whole
// number of its pacing slots counts as exactly that many slots, and what it took beyond or short
// of them is carried on, so game time keeps up with the clock while steady frames all have one
// length (motion without the clock's jitter, and records of missed frame times that stay one
// entry long). A frame too far from a whole number of slots, or a carry grown too large, is
// stepped as measured, carry included.
#pragma once

namespace encore {

class FrameLengthSnap {
public:
    /// How far from a whole number of slots a frame (with the carry) may be, in slots.
    static constexpr double kTolerance = 0.125;

    /// The length to step for a frame measured at `measured` seconds, paced in slots of `slot`
    /// seconds (0 or less: none, the measured length).
    double Next(double measured, double slot);
    /// Seconds measured but not stepped yet (within the tolerance of a slot, either way).
    double Carry() const { return _carry; }

private:
    double _carry = 0.0;
};

} // namespace encore
