// A pop-up that shows a popularity gain or loss flying away from a point of the playing
// window's canvas. The playing window creates one per change and calls Animate on it.
#pragma once

#include "engine/math/Math.h"

namespace encore {

class IStackPointText {
public:
    virtual ~IStackPointText() = default;
    /// Shows `point` starting at `basePos` (anchored position, canvas units).
    virtual void Animate(int point, Vec2 basePos) = 0;
};

} // namespace encore
