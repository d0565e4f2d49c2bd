/*
 * Turns a JSON sprite description into pixels in two steps. SpriteDesign::Read checks the
 * description and reports faults to the context, yielding a design only when there were none.
 * Compose then relies on those checks: it prepares each layer, samples its signed distance at
 * pixel centres, and blends fill and outline into one premultiplied float canvas in layer order.
 * Only at the end does it convert to straight-alpha bytes and flip the rows. Built-in shapes come
 * from SpriteLibrary's distance functions, so they are redrawn at the layer's size rather than
 * scaled from atlas pixels.
 */
#include "engine/ui/SpriteComposer.h"

#include "engine/data/FieldCodec.h"
#include "engine/ui/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace encore {

namespace {

using nlohmann::json;
using data::ReadValue;

// Bounds the canvas Compose allocates: 512 x 512 pixels at four floats each is 4 MB.
constexpr int kMaxSide = 512;
constexpr std::size_t kMaxLayers = 256;
// Polygon and line distances walk the whole point list for each sampled pixel, so this caps the
// cost per pixel.
constexpr std::size_t kMaxPoints = 64;

struct ShapeName {
    std::string_view name;
    SpriteLayerShape shape;
};
constexpr ShapeName kShapes[] = {
    {"rect", SpriteLayerShape::Rect},       {"circle", SpriteLayerShape::Circle},
    {"ring", SpriteLayerShape::Ring},       {"star", SpriteLayerShape::Star},
    {"polygon", SpriteLayerShape::Polygon}, {"line", SpriteLayerShape::Line},
};

// Splits the shapes in two: these take sprite-space points, the others a centred box with a
// rotation. ReadLayer, PreparedLayer and Sample must agree on the split, so a new point shape
// belongs here.
bool UsesPoints(SpriteLayerShape s) { return s == SpriteLayerShape::Polygon || s == SpriteLayerShape::Line; }

// Keys each shape accepts besides "shape", "color", "gradient", "outline" and "clip".
std::vector<std::string_view> ShapeKeys(SpriteLayerShape s) {
    switch (s) {
    case SpriteLayerShape::Rect: return {"position", "size", "rotation", "radius"};
    case SpriteLayerShape::Circle: return {"position", "size", "rotation"};
    case SpriteLayerShape::Ring: return {"position", "size", "rotation", "thickness"};
    case SpriteLayerShape::Star: return {"position", "size", "rotation", "tips", "inner"};
    case SpriteLayerShape::Polygon: return {"points"};
    case SpriteLayerShape::Line: return {"points", "thickness"};
    case SpriteLayerShape::BuiltIn: return {"position", "size", "rotation"};
    }
    return {};
}

std::string ShapeList() {
    std::string out;
    for (const ShapeName& s : kShapes) out += std::string(s.name) + ", ";
    return out + "heart or a built-in sprite name";
}

// A missing key counts as success and leaves `out` at its default, so callers see false only for a
// value that is present but unreadable.
template <class T>
bool ReadOptional(const json& obj, const char* key, T& out, ReadContext& ctx, const std::string& path) {
    auto it = obj.find(key);
    return it == obj.end() || ReadValue(*it, out, ctx, path + "." + key);
}

// Reads an optional number of `key` and checks it with `valid`; false on any fault.
bool ReadChecked(const json& obj, const char* key, float& out, ReadContext& ctx, const std::string& path,
                 bool (*valid)(float), const char* rule) {
    if (!ReadOptional(obj, key, out, ctx, path)) return false;
    // The rule is applied only to a value that was written in the file; a default left in `out` is
    // not tested.
    if (obj.contains(key) && !valid(out)) {
        ctx.Error(path + "." + key, rule);
        return false;
    }
    return true;
}

// Faults that leave the rest readable only clear `ok`, so one pass can report several of them.
// Faults that make further reading pointless, such as an unknown shape or a bad point list, return
// at once.
bool ReadLayer(const json& j, SpriteLayer& layer, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.Expected(path, "a layer object", j), false;
    auto shapeIt = j.find("shape");
    if (shapeIt == j.end()) return ctx.Error(path + ".shape", "is missing"), false;
    if (!shapeIt->is_string()) return ctx.Expected(path + ".shape", ShapeList(), *shapeIt), false;
    const std::string shapeName = shapeIt->get<std::string>();
    bool found = false;
    for (const ShapeName& s : kShapes) {
        if (s.name == shapeName) layer.shape = s.shape, found = true;
    }
    if (!found) {
        // Names are case-sensitive: "star" matched the table above and takes `tips` and `inner`,
        // while "Star" falls through to the fixed built-in. "heart" is the one lower-case alias,
        // because the library's name is "Heart".
        if (shapeName == "heart") layer.builtIn = "Heart";
        else if (SpriteLibrary::BuiltInShape(shapeName)) layer.builtIn = shapeName;
        else return ctx.Expected(path + ".shape", ShapeList(), *shapeIt), false;
        layer.shape = SpriteLayerShape::BuiltIn;
    }

    bool ok = true;
    const std::vector<std::string_view> keys = ShapeKeys(layer.shape);
    // Rejects fields that the shape would silently ignore, such as `radius` on a circle or
    // `position` on a polygon.
    for (const auto& [key, value] : j.items()) {
        const bool common = key == "shape" || key == "color" || key == "gradient" || key == "outline" || key == "clip";
        if (!common && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            ctx.Error(path + "." + key, "is not a field of a '" + shapeName + "' layer");
            ok = false;
        }
    }
    const auto require = [&](const char* key) {
        if (j.contains(key)) return true;
        ctx.Error(path + "." + key, "is missing");
        return false;
    };
    if (!require("color") || !ReadValue(j["color"], layer.color, ctx, path + ".color")) ok = false;
    if (auto it = j.find("gradient"); it != j.end()) {
        Color bottom;
        if (ReadValue(*it, bottom, ctx, path + ".gradient")) layer.gradient = bottom;
        else ok = false;
    }
    if (!ReadOptional(j, "clip", layer.clip, ctx, path)) ok = false;

    if (UsesPoints(layer.shape)) {
        // PolygonDistance and PolylineDistance read the first point without checking, and
        // PreparedLayer starts its bounds from it, so an empty list must not get past here.
        const std::size_t least = layer.shape == SpriteLayerShape::Polygon ? 3 : 2;
        if (!require("points")) return false;
        const json& pts = j["points"];
        if (!pts.is_array() || pts.size() < least || pts.size() > kMaxPoints) {
            ctx.Expected(path + ".points",
                         "an array of " + std::to_string(least) + " to " + std::to_string(kMaxPoints) + " [x, y] points", pts);
            return false;
        }
        for (std::size_t i = 0; i < pts.size(); ++i) {
            Vec2 p{0.0f};
            if (!ReadValue(pts[i], p, ctx, path + ".points[" + std::to_string(i) + "]")) ok = false;
            layer.points.push_back(p);
        }
    } else {
        if (!require("position") || !ReadValue(j["position"], layer.position, ctx, path + ".position")) ok = false;
        if (!require("size") || !ReadValue(j["size"], layer.size, ctx, path + ".size")) {
            // Written as a negated "greater than" so that a NaN size fails too. Sampling divides
            // by the half size and the gradient by the height, so zero must be refused.
            ok = false;
        } else if (!(layer.size.x > 0.0f && layer.size.y > 0.0f)) {
            ctx.Error(path + ".size", "must be positive");
            ok = false;
        }
        if (!ReadOptional(j, "rotation", layer.rotation, ctx, path)) ok = false;
    }
    // These checks run for all shapes. A field that does not belong to the shape has already
    // cleared `ok` above, and an absent one keeps a default that passes.
    if (!ReadChecked(j, "radius", layer.radius, ctx, path, [](float v) { return v >= 0.0f; }, "must not be negative")) ok = false;
    if (!ReadChecked(j, "thickness", layer.thickness, ctx, path, [](float v) { return v > 0.0f; }, "must be positive")) ok = false;
    if (!ReadChecked(j, "inner", layer.inner, ctx, path, [](float v) { return v > 0.0f && v <= 1.0f; }, "must lie in (0, 1]")) ok = false;
    if (!ReadOptional(j, "tips", layer.tips, ctx, path)) {
        ok = false;
    } else if (layer.tips < 3 || layer.tips > 32) {
        ctx.Error(path + ".tips", "must be from 3 to 32");
        ok = false;
    }
    if (auto it = j.find("outline"); it != j.end()) {
        const std::string at = path + ".outline";
        // Both fields are needed and the count of two shuts out extra ones, so a misspelt key is
        // reported instead of dropped.
        if (!it->is_object() || !it->contains("color") || !it->contains("width") || it->size() != 2) {
            ctx.Expected(at, "{\"color\": ..., \"width\": pixels}", *it);
            return false;
        }
        if (!ReadValue((*it)["color"], layer.outlineColor, ctx, at + ".color")) ok = false;
        if (!ReadValue((*it)["width"], layer.outlineWidth, ctx, at + ".width")) {
            ok = false;
        } else if (!(layer.outlineWidth > 0.0f && layer.outlineWidth <= 64.0f)) {
            ctx.Error(at + ".width", "must be above 0 and at most 64");
            ok = false;
        }
    }
    return ok;
}

// --- signed distances in pixels, negative inside -----------------------------------------------

float BoxDistance(Vec2 p, Vec2 half, float radius) {
    // A radius above the shorter half side would turn the box inside out. For a 96 x 64 rect a
    // radius of 40 becomes 32, which gives fully round ends.
    radius = std::min(radius, std::min(half.x, half.y));
    const Vec2 q = glm::abs(p) - half + Vec2{radius};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float EllipseDistance(Vec2 p, Vec2 half) {
    if (half.x == half.y) return glm::length(p) - half.x;
    // Scaled circle: exact on the axes, close enough elsewhere for a one-pixel edge.
    return (glm::length(p / half) - 1.0f) * std::min(half.x, half.y);
}

// Finds the squared distance to the nearest edge and takes the root once at the end. The sign
// flips at each edge crossed by a horizontal ray, so winding direction does not matter and a
// doubly covered area counts as outside.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float len2 = glm::dot(e, e);
        // Vector from the nearest point on the edge to `p`. Repeated points make an edge of zero
        // length, and the guard avoids dividing by it.
        const Vec2 b = w - e * (len2 > 0.0f ? math::Clamp01(glm::dot(w, e) / len2) : 0.0f);
        d = std::min(d, glm::dot(b, b));
        // One end of the edge is tested with >= and the other with <, so a vertex exactly on the
        // ray's row is not counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Unsigned distance to the nearest segment. The caller subtracts half the thickness, which gives
// the line its width and its round ends and joints.
float PolylineDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::length(p - v[0]);
    for (std::size_t i = 1; i < v.size(); ++i) {
        const Vec2 pa = p - v[i - 1], ba = v[i] - v[i - 1];
        const float len2 = glm::dot(ba, ba);
        const float h = len2 > 0.0f ? math::Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
        d = std::min(d, glm::length(pa - ba * h));
    }
    return d;
}

// Alternates outer and inner corners around the ellipse, relative to the layer's centre. Five tips
// give ten points 36 degrees apart; the first is at (0, -half.y), the top in y-down space.
std::vector<Vec2> StarPoints(const SpriteLayer& l) {
    std::vector<Vec2> pts;
    const Vec2 half = l.size * 0.5f;
    for (int i = 0; i < l.tips * 2; ++i) {
        const float a = math::kPi * static_cast<float>(i) / static_cast<float>(l.tips); // from straight up
        const float r = i % 2 == 0 ? 1.0f : l.inner;
        pts.push_back(Vec2{std::sin(a), -std::cos(a)} * half * r);
    }
    return pts;
}

/// A layer prepared for sampling: its local frame and the pixel box it can touch.
struct PreparedLayer {
    // Borrowed, so the layer must outlive this object; Compose keeps both within one loop pass.
    const SpriteLayer* layer;
    const SpriteShapeFn* builtIn = nullptr;
    std::vector<Vec2> star;
    float cosR = 1.0f, sinR = 0.0f;
    Vec2 lo{0.0f}, hi{0.0f};               // pixel bounds in sprite space
    float gradTop = 0.0f, gradSpan = 1.0f; // y range the gradient runs over

    explicit PreparedLayer(const SpriteLayer& l) : layer(&l) {
        // Room for the outline, which reaches half its width past the edge, and for the soft pixel
        // at the rim.
        const float pad = l.outlineWidth + 2.0f;
        if (UsesPoints(l.shape)) {
            lo = hi = l.points[0];
            for (const Vec2& p : l.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
            // The gradient range is taken before the box grows, so it covers the points
            // themselves. The minimum span keeps a horizontal line from dividing by zero.
            gradTop = lo.y;
            gradSpan = std::max(hi.y - lo.y, 1e-3f);
            const float grow = pad + (l.shape == SpriteLayerShape::Line ? l.thickness * 0.5f : 0.0f);
            lo -= Vec2{grow};
            hi += Vec2{grow};
        } else {
            const float radians = l.rotation * math::kDegToRad;
            cosR = std::cos(radians);
            sinR = std::sin(radians);
            // Half the diagonal holds the corners at any rotation, so the box need not be turned.
            // A 96 x 64 rect reaches about 57.7 pixels plus the pad.
            const float reach = glm::length(l.size * 0.5f) + pad;
            lo = l.position - Vec2{reach};
            hi = l.position + Vec2{reach};
            // Measured in the layer's own frame, so the gradient turns with the layer.
            gradTop = -l.size.y * 0.5f;
            gradSpan = l.size.y;
            // Sample dereferences this without a check, so the name must be one BuiltInShape
            // knows, as ReadLayer ensures.
            if (l.shape == SpriteLayerShape::BuiltIn) builtIn = SpriteLibrary::BuiltInShape(l.builtIn);
            if (l.shape == SpriteLayerShape::Star) star = StarPoints(l);
        }
    }

    /// Signed distance in pixels (with brightness and soft edge) and the gradient's 0..1 position.
    SpriteShapeSample Sample(Vec2 p, float& gradientT) const {
        const SpriteLayer& l = *layer;
        if (UsesPoints(l.shape)) {
            gradientT = math::Clamp01((p.y - gradTop) / gradSpan);
            if (l.shape == SpriteLayerShape::Polygon) return {PolygonDistance(p, l.points)};
            return {PolylineDistance(p, l.points) - l.thickness * 0.5f};
        }
        // Into the layer's frame: clockwise on screen is the positive angle in y-down space.
        const Vec2 d = p - l.position;
        // Undoes the rotation. At 90 degrees a point 10 pixels below the centre maps to (10, 0),
        // so the layer's right side shows at the bottom.
        const Vec2 q{d.x * cosR + d.y * sinR, -d.x * sinR + d.y * cosR};
        gradientT = math::Clamp01((q.y - gradTop) / gradSpan);
        const Vec2 half = l.size * 0.5f;
        switch (l.shape) {
        case SpriteLayerShape::Rect: return {BoxDistance(q, half, l.radius)};
        case SpriteLayerShape::Circle: return {EllipseDistance(q, half)};
        // Folds the distance about the middle of the band, so the band lies inside the ellipse:
        // with a thickness of 4 its edges are at ellipse distances 0 and -4.
        case SpriteLayerShape::Ring: return {std::abs(EllipseDistance(q, half) + l.thickness * 0.5f) - l.thickness * 0.5f};
        case SpriteLayerShape::Star: return {PolygonDistance(q, star)};
        case SpriteLayerShape::BuiltIn: {
            // Built-ins work in a [-1, 1] square with y up, hence the flipped y and the scaling
            // back to pixels. With unequal sides the shorter half is used, so distances along the
            // longer side are approximate.
            const float scale = std::min(half.x, half.y);
            SpriteShapeSample s = (*builtIn)(Vec2{q.x / half.x, -q.y / half.y});
            s.distance *= scale;
            s.softness *= scale;
            return s;
        }
        case SpriteLayerShape::Polygon:
        case SpriteLayerShape::Line: break;
        }
        return {1e9f};
    }
};

// Paints `c` with `coverage` over a premultiplied pixel.
void Over(float* dst, const Color& c, float coverage) {
    // Source-over blending: the colour is multiplied by its alpha here, while `dst` is
    // premultiplied already. Half-transparent paint over an opaque pixel gives 0.5 + 1 * 0.5 = 1,
    // so the pixel stays opaque.
    const float a = c.a * coverage;
    dst[0] = c.r * a + dst[0] * (1.0f - a);
    dst[1] = c.g * a + dst[1] * (1.0f - a);
    dst[2] = c.b * a + dst[2] * (1.0f - a);
    dst[3] = a + dst[3] * (1.0f - a);
}

} // namespace

std::optional<SpriteDesign> SpriteDesign::Read(const json& value, ReadContext& ctx) {
    if (!value.is_object()) {
        ctx.Expected("$", "an object {\"size\": [w, h], \"layers\": [...]}", value);
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& [key, v] : value.items()) {
        if (key != "size" && key != "layers") ctx.Error("$." + key, "is not a sprite field (size, layers)"), ok = false;
    }
    SpriteDesign design;
    auto size = value.find("size");
    if (size == value.end()) {
        ctx.Error("$.size", "is missing");
        ok = false;
    } else if (!size->is_array() || size->size() != 2) {
        ctx.Expected("$.size", "[width, height] in pixels", *size);
        // The range test below comes last in the chain because it needs both numbers; width and
        // height are meaningful only once both reads succeed.
        ok = false;
    } else if (!ReadValue((*size)[0], design.width, ctx, "$.size[0]") || !ReadValue((*size)[1], design.height, ctx, "$.size[1]")) {
        ok = false;
    } else if (design.width < 1 || design.height < 1 || design.width > kMaxSide || design.height > kMaxSide) {
        ctx.Error("$.size", "must be from 1 to " + std::to_string(kMaxSide) + " pixels each way");
        ok = false;
    }
    auto layers = value.find("layers");
    if (layers == value.end()) {
        ctx.Error("$.layers", "is missing");
        ok = false;
    } else if (!layers->is_array() || layers->empty() || layers->size() > kMaxLayers) {
        ctx.Expected("$.layers", "an array of 1 to " + std::to_string(kMaxLayers) + " layers", *layers);
        ok = false;
    } else {
        for (std::size_t i = 0; i < layers->size(); ++i) {
            SpriteLayer layer;
            if (ReadLayer((*layers)[i], layer, ctx, "$.layers[" + std::to_string(i) + "]")) design.layers.push_back(std::move(layer));
            else ok = false;
        }
    }
    // Layers that read well may already be in `design`, but a partial picture is never returned.
    if (!ok) return std::nullopt;
    return design;
}

// Expects a design that passed Read: positive sides and layers with valid points, sizes and names.
std::vector<std::uint8_t> SpriteDesign::Compose() const {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> canvas(count * 4, 0.0f); // premultiplied, rows top-down
    for (const SpriteLayer& layer : layers) {
        const PreparedLayer prepared(layer);
        // Trims the layer's box to the canvas, so a layer may hang over the edge; one wholly
        // outside gives an empty loop.
        const int x0 = std::max(0, static_cast<int>(std::floor(prepared.lo.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(prepared.lo.y)));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(prepared.hi.x)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(prepared.hi.y)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float* dst = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
                // The alpha is taken before this layer paints, so its fill and outline share one
                // clip value. A clipped first layer paints nothing, because the canvas starts
                // transparent.
                const float clip = layer.clip ? dst[3] : 1.0f;
                if (clip <= 0.0f) continue;
                float t = 0.0f;
                const SpriteShapeSample s = prepared.Sample(Vec2{x + 0.5f, y + 0.5f}, t);
                // A hard edge fades over one pixel: a centre on the edge gets 0.5 and one half a
                // pixel inside gets 1. A soft shape fades over its whole softness instead.
                const float fill = s.softness > 0.0f ? math::Clamp01(-s.distance / s.softness) : math::Clamp01(0.5f - s.distance);
                if (fill > 0.0f) {
                    Color c = layer.gradient ? Color::Lerp(layer.color, *layer.gradient, t) : layer.color;
                    const float b = math::Clamp01(s.brightness);
                    c.r *= b;
                    c.g *= b;
                    c.b *= b;
                    Over(dst, c, fill * clip);
                }
                if (layer.outlineWidth > 0.0f) {
                    // Centred on the edge. With a width of 2 it is full up to 0.5 pixels from the
                    // edge, half at 1 and gone at 1.5.
                    const float band = math::Clamp01(0.5f - (std::abs(s.distance) - layer.outlineWidth * 0.5f));
                    if (band > 0.0f) Over(dst, layer.outlineColor, band * clip);
                }
            }
        }
    }
    std::vector<std::uint8_t> out(count * 4, 0);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float* src = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
            // The canvas runs top-down and the result bottom-up: in a picture 64 high, row 0 lands
            // in row 63.
            std::uint8_t* dst = &out[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            const float a = src[3];
            // Dividing by alpha undoes the premultiplication; an empty pixel is left at zero to
            // avoid dividing by zero.
            if (a > 0.0f) {
                dst[0] = byte(src[0] / a);
                dst[1] = byte(src[1] / a);
                dst[2] = byte(src[2] / a);
            }
            dst[3] = byte(a);
        }
    }
    return out;
}

} // namespace encore
