// A named picture in the UI atlas: its texture rectangle, its size in pixels and the borders
// (pixels) that stay unstretched when the picture is drawn nine-sliced.
#pragma once

#include "engine/math/Rect.h"

#include <string>

namespace encore {

struct Sprite {
    std::string name;     ///< asset name templates refer to ("Circle", "RoundedRect")
    Rect uv;              ///< texture rectangle in the atlas, 0..1, V up from the atlas origin
    Vec2 size{0.0f};      ///< pixels
    Vec4 border{0.0f};    ///< nine-slice borders in pixels: left, bottom, right, top
};

} // namespace encore
