/*
 * Rounds carry plus measurement to whole slots: from no carry with 10 ms slots, 21 ms steps 20 and
 * carries 1; 14 steps 14.
 */
#include "engine/platform/FrameLengthSnap.h"

#include <cmath>

namespace encore {

double FrameLengthSnap::Next(double measured, double slot) {
    if (!(slot > 0.0)) return measured;
    const double due = _carry + measured;
    const double slots = std::round(due / slot);
    if (slots >= 1.0 && std::abs(due - slots * slot) <= kTolerance * slot) {
        _carry = due - slots * slot;
        return slots * slot;
    }
    _carry = 0.0;
    return due;
}

} // namespace encore
