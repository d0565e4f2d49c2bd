// Axis-aligned rectangle in 2D (screen pixels or canvas units): position of the lower-left
// corner and size.
#pragma once

#include "engine/math/Math.h"

namespace encore {

struct Rect {
    float x = 0;      ///< left edge
    float y = 0;      ///< bottom edge
    float width = 0;  ///< extent along X
    float height = 0; ///< extent along Y

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace encore
