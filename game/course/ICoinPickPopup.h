// Where a picked diamond's coin is shown flying to the coin counter: a window of the interface
// (the playing window) that the diamond finds by its tag "PlayingWindow".
#pragma once

#include "engine/math/Math.h"

namespace encore {

class ICoinPickPopup {
public:
    virtual ~ICoinPickPopup() = default;
    /// Flies a coin image from a picked diamond (world position) to the coin counter.
    virtual void ShowCoinCorrectUI(const Vec3& coinWorldPos) = 0;
};

} // namespace encore
