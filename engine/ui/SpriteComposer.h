// A designed picture: a size in pixels and layers of vector shapes painted in order, read from
// JSON and composed anti-aliased into straight-alpha RGBA pixels on the CPU (no GL needed):
//   {"size": [96, 64], "layers": [
//     {"shape": "rect", "position": [48, 32], "size": [96, 64], "radius": 6, "color": "#009c3b"},
//     {"shape": "polygon", "points": [[8, 32], [48, 6], [88, 32], [48, 58]], "color": "#ffdf00"},
//     {"shape": "circle", "position": [48, 32], "size": [30, 30], "color": "#002776",
//      "outline": {"color": "#ffffff", "width": 2}}]}
// Coordinates are pixels from the top-left corner, y down; rotations are degrees clockwise.
#pragma once

#include "engine/data/FieldContext.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace encore {

enum class SpriteLayerShape {
    Rect,    ///< box of `size` around `position`, corners rounded by `radius`
    Circle,  ///< ellipse filling `size`
    Ring,    ///< ellipse outline `thickness` wide inside `size`
    Star,    ///< `tips` points on the ellipse of `size`, inner corners at `inner` of it
    Polygon, ///< closed outline through `points`
    Line,    ///< polyline through `points`, `thickness` wide with round ends
    BuiltIn, ///< a built-in interface shape ("Heart", "Coin", ...) stretched over `size`
};

/// One painted layer.
struct SpriteLayer {
    SpriteLayerShape shape = SpriteLayerShape::Rect;
    std::string builtIn;            ///< the built-in shape's name (BuiltIn)
    Vec2 position{0.0f};            ///< centre, pixels
    Vec2 size{0.0f};                ///< pixels
    float rotation = 0.0f;          ///< degrees clockwise about `position`
    float radius = 0.0f;            ///< rect corner radius, pixels
    float thickness = 1.0f;         ///< ring and line width, pixels
    int tips = 5;                   ///< star points
    float inner = 0.45f;            ///< star inner radius as a fraction of the outer one
    std::vector<Vec2> points;       ///< polygon and line points, pixels
    Color color;                    ///< fill (the top colour when `gradient` is set)
    std::optional<Color> gradient;  ///< colour at the bottom of the layer, blended down from `color`
    Color outlineColor;             ///< outline centred on the edge
    float outlineWidth = 0.0f;      ///< pixels; 0 = no outline
    bool clip = false;              ///< paints only where the layers below are opaque
};

/// A whole picture.
struct SpriteDesign {
    int width = 0;  ///< pixels
    int height = 0; ///< pixels
    std::vector<SpriteLayer> layers;

    /// Reads a design; every fault goes to ctx (file and JSON path) and the result is empty.
    static std::optional<SpriteDesign> Read(const nlohmann::json& value, ReadContext& ctx);
    /// The picture as width x height straight-alpha RGBA8 pixels, rows bottom-up (atlas order).
    std::vector<std::uint8_t> Compose() const;
};

} // namespace encore
