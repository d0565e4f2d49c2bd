/*
 * Rasterises the built-in shapes from distance functions, writes pictures into the interface atlas
 * and keeps a Sprite record for each name. Add allocates a block, copies the pixels and registers
 * the record, whereas Adopt registers a record whose pixels are already in the atlas. Both then
 * inspect the atlas pixels to set the drawing hints, so the pixels must be in place first. The
 * shape table also serves SpriteComposer, which samples the same functions at other sizes.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace encore {

namespace {

// Shapes are written as signed distances in a [-1, 1] square (negative inside) and an optional
// brightness, so a tint colours them.
using Shade = SpriteShapeSample;
using ShapeFn = SpriteShapeFn;

// Unlike the composer's box, the radius is not limited here, so callers must keep it within the
// shorter half side.
float Box(Vec2 p, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p) - half + Vec2{radius};
    return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// The ends must differ, since the squared length is a divisor. Subtracting a radius from the
// result makes a round-ended bar.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = math::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h);
}

// Tracks the smallest squared edge distance in x and the smallest side test in y. `s` carries the
// winding, so the corners may come in either order, and the point is inside only when all three
// side tests are positive.
float Triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const Vec2 pq0 = v0 - e0 * math::Clamp01(glm::dot(v0, e0) / glm::dot(e0, e0));
    const Vec2 pq1 = v1 - e1 * math::Clamp01(glm::dot(v1, e1) / glm::dot(e1, e1));
    const Vec2 pq2 = v2 - e2 * math::Clamp01(glm::dot(v2, e2) / glm::dot(e2, e2));
    const float s = (e0.x * e2.y - e0.y * e2.x) > 0.0f ? 1.0f : -1.0f;
    const Vec2 d = glm::min(glm::min(Vec2{glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)},
                                     Vec2{glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x)}),
                            Vec2{glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

// Folds the plane by mirror lines until all ten half-tips coincide, then measures against a single
// edge. That fixes the star at five tips; `r` is the outer radius and `rf` sets the inner corners.
float Star(Vec2 p, float r, float rf) {
    const Vec2 k1{0.809016994375f, -0.587785252292f};
    const Vec2 k2{-k1.x, k1.y};
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const Vec2 ba = rf * Vec2{-k1.y, k1.x} - Vec2{0.0f, 1.0f};
    const float h = math::Clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side > 0.0f ? 1.0f : -1.0f);
}

// Mirrored in x, with its point at the origin and y up. The upper lobe is a circle around (0.25,
// 0.75) with radius 0.354, so the heart reaches y of about 1.1.
float Heart(Vec2 p) {
    p.x = std::abs(p.x);
    auto dot2 = [](Vec2 v) { return glm::dot(v, v); };
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
    const float d = std::sqrt(std::min(dot2(p - Vec2{0.0f, 1.0f}), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f))));
    return d * (p.x - p.y > 0.0f ? 1.0f : -1.0f);
}

struct ShapeDef {
    std::string_view name;
    int size;
    float border; // nine-slice border in pixels on every side
    ShapeFn fn;
};

// Built on first use and unchanged afterwards, so pointers into it stay valid for the run. Its
// order is the order in which the built-ins are added to the atlas.
const std::vector<ShapeDef>& Shapes() {
    static const std::vector<ShapeDef> shapes = {
        {"White", 8, 0.0f, [](Vec2) { return Shade{-10.0f}; }},
        {"RoundedRect", 64, 28.0f, [](Vec2 p) { return Shade{Box(p, Vec2{0.97f}, 0.75f)}; }},
        {"Circle", 128, 0.0f, [](Vec2 p) { return Shade{glm::length(p) - 0.96f}; }},
        {"SoftCircle", 64, 0.0f, [](Vec2 p) { return Shade{glm::length(p) - 1.0f, 1.0f, 1.0f}; }},
        {"Ring", 128, 0.0f, [](Vec2 p) { return Shade{std::abs(glm::length(p) - 0.8f) - 0.15f}; }},
        {"Star", 128, 0.0f, [](Vec2 p) { return Shade{Star(p - Vec2{0.0f, -0.08f}, 0.95f, 0.45f)}; }},
        {"Heart", 128, 0.0f,
         [](Vec2 p) {
             // Maps the square's y range onto -0.07 to 1.17, which holds the whole heart. Dividing
             // by the same factor returns the distance to the square's units, keeping the edge one
             // pixel wide.
             const float s = 0.62f;
             return Shade{Heart(p * s + Vec2{0.0f, 0.55f}) / s};
         }},
        {"Coin", 128, 0.0f,
         [](Vec2 p) {
             const float r = glm::length(p);
             // The rim, the groove and the bar change only the brightness, with later tests
             // winning. The outline stays a plain disc, so a tint colours the relief as well.
             float b = r > 0.8f ? 0.82f : 1.0f;
             if (std::abs(r - 0.62f) < 0.05f) b = 0.7f;
             if (Box(p, Vec2{0.09f, 0.36f}, 0.05f) < 0.0f) b = 0.78f;
             return Shade{r - 0.96f, b};
         }},
        {"Lock", 128, 0.0f,
         [](Vec2 p) {
             const float body = Box(p - Vec2{0.0f, -0.35f}, Vec2{0.72f, 0.55f}, 0.16f);
             const Vec2 c{0.0f, 0.2f};
             // The second term cuts away the lower half of the ring, leaving a shackle that meets
             // the body's top at y = 0.2.
             const float arc = std::max(std::abs(glm::length(p - c) - 0.45f) - 0.12f, -(p.y - c.y));
             const float legs = std::min(Segment(p, Vec2{-0.45f, 0.2f}, Vec2{-0.45f, -0.1f}),
                                         Segment(p, Vec2{0.45f, 0.2f}, Vec2{0.45f, -0.1f})) - 0.12f;
             float d = std::min(body, std::min(arc, legs));
             const float hole = std::min(glm::length(p - Vec2{0.0f, -0.25f}) - 0.13f,
                                         Box(p - Vec2{0.0f, -0.5f}, Vec2{0.05f, 0.18f}, 0.03f));
             // Taking the maximum with the negated hole subtracts the keyhole from the joined
             // parts.
             return Shade{std::max(d, -hole)};
         }},
        {"Gear", 128, 0.0f,
         [](Vec2 p) {
             const float r = glm::length(p);
             const float a = std::atan2(p.y, p.x);
             // Eight periods around the circle make eight teeth. The gain of 2.5 with the clamp
             // flattens the waves, so the radius moves between 0.61 in the gaps and 0.95 at the
             // tips.
             const float teeth = math::Clamp(std::cos(a * 8.0f) * 2.5f, -1.0f, 1.0f);
             const float outer = r - (0.78f + 0.17f * teeth);
             return Shade{std::max(outer, 0.3f - r)};
         }},
        {"Finger", 128, 0.0f,
         [](Vec2 p) {
             const float finger = Segment(p, Vec2{-0.05f, -0.1f}, Vec2{-0.05f, 0.78f}) - 0.17f;
             const float palm = Box(p - Vec2{0.1f, -0.5f}, Vec2{0.42f, 0.4f}, 0.2f);
             const float thumb = Segment(p, Vec2{-0.3f, -0.4f}, Vec2{-0.62f, -0.05f}) - 0.14f;
             return Shade{std::min(finger, std::min(palm, thumb))};
         }},
        {"Arrow", 128, 0.0f,
         [](Vec2 p) {
             // The shaft ends at x = 0.15 and the head begins at 0.1, so they overlap and their
             // union shows no seam.
             const float shaft = Box(p - Vec2{-0.35f, 0.0f}, Vec2{0.5f, 0.16f}, 0.05f);
             const float head = Triangle(p, Vec2{0.92f, 0.0f}, Vec2{0.1f, 0.62f}, Vec2{0.1f, -0.62f});
             return Shade{std::min(shaft, head)};
         }},
        {"Check", 128, 0.0f,
         [](Vec2 p) {
             const float d = std::min(Segment(p, Vec2{-0.65f, 0.0f}, Vec2{-0.2f, -0.45f}),
                                      Segment(p, Vec2{-0.2f, -0.45f}, Vec2{0.7f, 0.5f}));
             return Shade{d - 0.15f};
         }},
        {"Cross", 128, 0.0f,
         [](Vec2 p) {
             const float d = std::min(Segment(p, Vec2{-0.62f, -0.62f}, Vec2{0.62f, 0.62f}),
                                      Segment(p, Vec2{-0.62f, 0.62f}, Vec2{0.62f, -0.62f}));
             return Shade{d - 0.16f};
         }},
        {"Triangle", 128, 0.0f,
         [](Vec2 p) { return Shade{Triangle(p, Vec2{0.0f, 0.9f}, Vec2{-0.9f, -0.75f}, Vec2{0.9f, -0.75f})}; }},
    };
    return shapes;
}

// Whether every texel that filtering reads for a sliced sprite's middle cell has one colour,
// and which: the image then draws that cell as a flat colour.
void FindFlatMiddle(const UiAtlas& atlas, Sprite& sprite) {
    // Cleared first, so each early return below leaves the sprite to be drawn as a picture.
    sprite.flatMiddle = false;
    const Vec4& b = sprite.border;
    // Without a border, or with borders that meet, there is no middle cell.
    if (b == Vec4{0.0f} || b.x + b.z >= sprite.size.x || b.y + b.w >= sprite.size.y) return;
    const float n = static_cast<float>(atlas.Size());
    const Rect& uv = sprite.uv;
    // The cell in texels; a bilinear sample at t reads the texels floor(t - 0.5) and the next.
    const float x0 = (uv.x + b.x / sprite.size.x * uv.width) * n, x1 = (uv.XMax() - b.z / sprite.size.x * uv.width) * n;
    const float y0 = (uv.y + b.y / sprite.size.y * uv.height) * n, y1 = (uv.YMax() - b.w / sprite.size.y * uv.height) * n;
    // For the 64-pixel RoundedRect with borders of 28, the cell runs from 28.06 to 35.94 within
    // the block. Filtering there touches columns 27 to 36, two more than the eight between the
    // borders.
    const int tx0 = static_cast<int>(std::floor(x0 - 0.5f)), tx1 = static_cast<int>(std::floor(x1 - 0.5f)) + 1;
    const int ty0 = static_cast<int>(std::floor(y0 - 0.5f)), ty1 = static_cast<int>(std::floor(y1 - 0.5f)) + 1;
    // The pixels are read directly below, so a range that leaves the atlas has to stop here.
    if (tx0 < 0 || ty0 < 0 || tx1 >= atlas.Size() || ty1 >= atlas.Size()) return;
    const auto& px = atlas.Pixels();
    auto texel = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * atlas.Size() + x) * 4]; };
    const std::uint8_t* first = texel(tx0, ty0);
    for (int y = ty0; y <= ty1; ++y) {
        for (int x = tx0; x <= tx1; ++x) {
            if (!std::equal(first, first + 4, texel(x, y))) return;
        }
    }
    sprite.flatMiddle = true;
    sprite.middleColor = Color{first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
}

// Whether a square picture is a soft disc: white, its alpha 1 - r at every texel centre (r the
// distance from the middle in half-sizes, alpha 0 beyond the rim), within a step of rounding.
bool IsSoftDisc(const UiAtlas& atlas, const Sprite& sprite) {
    const int n = static_cast<int>(sprite.size.x);
    // The disc test measures in half-sizes of one side, so only squares qualify, and tiny pictures
    // are left out.
    if (n < 8 || sprite.size.y != sprite.size.x) return false;
    const float size = static_cast<float>(atlas.Size());
    // The picture's block: its texture rectangle is inset half a texel.
    const int x0 = static_cast<int>(std::lround(sprite.uv.x * size - 0.5f));
    const int y0 = static_cast<int>(std::lround(sprite.uv.y * size - 0.5f));
    if (x0 < 0 || y0 < 0 || x0 + n > atlas.Size() || y0 + n > atlas.Size()) return false;
    const auto& px = atlas.Pixels();
    const float half = n * 0.5f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y0 + y) * atlas.Size() + static_cast<std::size_t>(x0 + x)) * 4];
            const float r = glm::length(Vec2{(x + 0.5f) / half - 1.0f, (y + 0.5f) / half - 1.0f});
            const float alpha = math::Clamp01(1.0f - r) * 255.0f;
            // Alpha may differ by one step of 255. Next to the centre of the 64-pixel SoftCircle
            // the formula gives 249.4 while the stored byte is 249.
            if (p[0] != 255 || p[1] != 255 || p[2] != 255 || std::abs(p[3] - alpha) > 1.0f) return false;
        }
    }
    return true;
}

} // namespace

const std::vector<std::string_view>& SpriteLibrary::BuiltInNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const ShapeDef& s : Shapes()) out.push_back(s.name);
        return out;
    }();
    return names;
}

// Exact, case-sensitive match, or null for an unknown name. The pointer refers into the static
// table, so callers may keep it but do not own it.
const SpriteShapeFn* SpriteLibrary::BuiltInShape(std::string_view name) {
    for (const ShapeDef& s : Shapes()) {
        if (s.name == name) return &s.fn;
    }
    return nullptr;
}

SpriteLibrary::SpriteLibrary(UiAtlas& atlas, Start start) : _atlas(atlas) {
    // Any other start leaves the library empty, so Adopt can register saved built-ins without
    // meeting their names already taken.
    if (start == Start::BuiltIns) AddBuiltIns();
}

void SpriteLibrary::AddBuiltIns() {
    std::vector<std::uint8_t> pixels;
    for (const ShapeDef& shape : Shapes()) {
        const int n = shape.size;
        pixels.assign(static_cast<std::size_t>(n) * n * 4, 0);
        const float half = n * 0.5f;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres, with row 0 near y = -1. Rows therefore run bottom-up,
                // as in the bytes SpriteDesign::Compose returns.
                const Vec2 p{(x + 0.5f) / half - 1.0f, (y + 0.5f) / half - 1.0f};
                const Shade s = shape.fn(p);
                // A hard edge needs the distance in pixels, hence `half`: at 128 pixels one unit
                // is 64. The soft case is a ratio of two lengths in the same units and needs no
                // scaling.
                const float coverage = s.softness > 0.0f ? math::Clamp01(-s.distance / s.softness)
                                                         : math::Clamp01(0.5f - s.distance * half);
                std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * n + x) * 4];
                const auto lum = static_cast<std::uint8_t>(std::lround(math::Clamp01(s.brightness) * 255.0f));
                // Brightness goes to all three channels as grey, which a tint can then multiply.
                out[0] = out[1] = out[2] = lum;
                out[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
            }
        }
        Add(std::string(shape.name), n, n, pixels.data(), Vec4{shape.border});
    }
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second.get();
}

// Takes no atlas space and copies no pixels: the record's rectangle must already point at the
// finished picture. The record itself is copied, so the caller's may go away.
const Sprite* SpriteLibrary::Adopt(const Sprite& sprite) {
    if (_sprites.count(sprite.name)) {
        Log::Error("Sprite '" + sprite.name + "' exists already; the saved picture is ignored");
        return nullptr;
    }
    auto copy = std::make_unique<Sprite>(sprite);
    // Worked out again from the atlas, replacing whatever hints the passed record carried.
    FindFlatMiddle(_atlas, *copy);
    copy->softDisc = IsSoftDisc(_atlas, *copy);
    const Sprite* out = copy.get();
    _sprites.emplace(sprite.name, std::move(copy));
    return out;
}

// The pointers are borrowed; the sprites stay owned by the library.
std::vector<const Sprite*> SpriteLibrary::All() const {
    std::vector<const Sprite*> out;
    out.reserve(_sprites.size());
    for (const auto& [name, sprite] : _sprites) out.push_back(sprite.get());
    return out;
}

// Returns null, with a log line, for a taken name, bad input or a full atlas. The first two are
// checked before allocating, so a refused picture uses up no atlas space. `rgba` must hold width *
// height * 4 bytes in tightly packed rows.
const Sprite* SpriteLibrary::Add(std::string name, int width, int height, const std::uint8_t* rgba, Vec4 border) {
    if (_sprites.count(name)) {
        Log::Error("Sprite '" + name + "' exists already; the new picture is ignored");
        return nullptr;
    }
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Error("Sprite '" + name + "': expected a positive size and pixels");
        return nullptr;
    }
    const auto at = _atlas.Allocate(width, height);
    if (!at) {
        Log::Error("Sprite '" + name + "': the interface atlas is full");
        return nullptr;
    }
    const int ax = static_cast<int>(at->x), ay = static_cast<int>(at->y);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            _atlas.SetPixel(ax + x, ay + y, p[0], p[1], p[2], p[3]);
        }
    }
    // Called once after the whole block is written rather than for each pixel.
    _atlas.MarkChanged();
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    // Half a texel inset keeps bilinear filtering from reading the neighbours.
    sprite->uv = _atlas.UvOf(ax + 0.5f, ay + 0.5f, width - 1.0f, height - 1.0f);
    // The full size in pixels, although the texture rectangle above spans one texel less each way;
    // IsSoftDisc relies on both to find the block again.
    sprite->size = Vec2{static_cast<float>(width), static_cast<float>(height)};
    sprite->border = border;
    // Both hints read the rectangle, size and border as well as the pixels, so they come after all
    // of these are set.
    FindFlatMiddle(_atlas, *sprite);
    sprite->softDisc = IsSoftDisc(_atlas, *sprite);
    // Taken before the move below, which empties `sprite`. The object stays where it is on the
    // heap, so the returned pointer remains good as more sprites are added.
    const Sprite* out = sprite.get();
    _sprites.emplace(std::move(name), std::move(sprite));
    return out;
}

} // namespace encore
