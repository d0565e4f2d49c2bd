// A named picture in the UI atlas: its texture rectangle, its size in pixels, the borders
// (pixels) that stay unstretched when the picture is drawn nine-sliced, the middle cell's colour
// when that cell is one colour (drawn then as a flat colour, without the texture), and whether
// the picture is a soft disc (drawn then as a fan of colours, without the texture).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <string>

namespace encore {

struct Sprite {
    std::string name;     ///< asset name templates refer to ("Circle", "RoundedRect")
    Rect uv;              ///< texture rectangle in the atlas, 0..1, V up from the atlas origin
    Vec2 size{0.0f};      ///< pixels
    Vec4 border{0.0f};    ///< nine-slice borders in pixels: left, bottom, right, top
    bool flatMiddle = false; ///< every texel filtering reads for the middle cell is `middleColor`
    Color middleColor{};     ///< straight alpha
    bool softDisc = false;   ///< white, its alpha falling evenly from 1 in the middle to 0 at the rim
};

} // namespace encore
