/*
 * Builds primitive meshes as indexed triangles centred on the origin, and merges, recolours and
 * measures existing ones. Curved shapes and the plane pass a function from (u, v) to position and
 * normal into a shared grid builder; boxes are made of quads, and flat caps are triangle fans.
 * Each helper appends at the end of the vertex list and offsets its indices by that start, so one
 * shape can be assembled from several calls.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace encore {

namespace {

constexpr float kTau = 2.0f * math::kPi;

// The facing comes from the edges, not from normal, so cross(du, dv) must point along it. Each
// quad has its own four vertices, which keeps box edges hard.
void AddQuad(Mesh& m, const Vec3& origin, const Vec3& du, const Vec3& dv, const Vec3& normal, const Color& c) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, c, {0, 0}});
    m.vertices.push_back({origin + du, normal, c, {1, 0}});
    m.vertices.push_back({origin + du + dv, normal, c, {1, 1}});
    m.vertices.push_back({origin + dv, normal, c, {0, 1}});
    // Winding convention of every mesh: cross(b - a, c - a) points out of the surface.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

/// Grid of (columns+1) x (rows+1) vertices from a position/normal function, indexed as quads.
template <class F>
void AddGrid(Mesh& m, int columns, int rows, const Color& c, F at) {
    // Both counts must be at least 1, as they divide below; the callers ensure it.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        // Both ends are included, so on a closed shape the last column repeats the first position
        // with u = 1 instead of 0, and the texture does not run backwards across the seam.
        for (int col = 0; col <= columns; ++col) {
            const float u = static_cast<float>(col) / columns;
            const float v = static_cast<float>(r) / rows;
            Vertex vx;
            at(u, v, vx.position, vx.normal);
            vx.color = c;
            vx.uv = {u, v};
            m.vertices.push_back(vx);
        }
    }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            // Here a and b lie on this row, d and e on the next. With 3 columns and base 0 the
            // stride is 4, so row 1, column 2 gives a = 6, b = 7, d = 10, e = 11.
            const std::uint32_t a = base + r * stride + col, b = a + 1, d = a + stride, e = d + 1;
            m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
        }
    }
}

void AddDisc(Mesh& m, float y, float radius, int segments, bool up, const Color& c) {
    const Vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, c, {0.5f, 0.5f}});
    // The first rim point is stored twice, so b = a + 1 needs no wrap-around at the last segment.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        m.vertices.push_back({{std::sin(a) * radius, y, std::cos(a) * radius}, n, c,
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = centre + 1 + i, b = a + 1;
        // The rim runs from +Z towards +X, and cross(+Z, +X) is +Y, so this order faces up and the
        // swapped one down.
        if (up) m.indices.insert(m.indices.end(), {centre, a, b});
        else m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

} // namespace

Mesh Mesh::Box(const Vec3& size, const Color& c) {
    Mesh m;
    m.name = "Box";
    const Vec3 h = size * 0.5f;
    // Each face: origin corner, two edges with cross(du, dv) along the normal.
    AddQuad(m, {-h.x, -h.y, h.z}, {2 * h.x, 0, 0}, {0, 2 * h.y, 0}, {0, 0, 1}, c);    // front (+Z)
    AddQuad(m, {h.x, -h.y, -h.z}, {-2 * h.x, 0, 0}, {0, 2 * h.y, 0}, {0, 0, -1}, c);  // back
    AddQuad(m, {h.x, -h.y, h.z}, {0, 0, -2 * h.z}, {0, 2 * h.y, 0}, {1, 0, 0}, c);    // right
    AddQuad(m, {-h.x, -h.y, -h.z}, {0, 0, 2 * h.z}, {0, 2 * h.y, 0}, {-1, 0, 0}, c);  // left
    AddQuad(m, {-h.x, h.y, h.z}, {2 * h.x, 0, 0}, {0, 0, -2 * h.z}, {0, 1, 0}, c);    // top
    AddQuad(m, {-h.x, -h.y, -h.z}, {2 * h.x, 0, 0}, {0, 0, 2 * h.z}, {0, -1, 0}, c);  // bottom
    return m;
}

Mesh Mesh::Sphere(float radius, int segments, int rings, const Color& c) {
    Mesh m;
    m.name = "Sphere";
    segments = std::max(segments, 3);
    // One ring would leave only the two pole rows and no surface between them.
    rings = std::max(rings, 2);
    AddGrid(m, segments, rings, c, [&](float u, float v, Vec3& p, Vec3& n) {
        const float theta = math::kPi * (v - 0.5f); // latitude, -90..90 degrees
        const float phi = kTau * u;
        n = Vec3{std::cos(theta) * std::sin(phi), std::sin(theta), std::cos(theta) * std::cos(phi)};
        p = n * radius;
    });
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments, const Color& c) {
    Mesh m;
    m.name = "Cylinder";
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    AddGrid(m, segments, 1, c, [&](float u, float v, Vec3& p, Vec3& n) {
        const float phi = kTau * u;
        n = Vec3{std::sin(phi), 0.0f, std::cos(phi)};
        p = Vec3{n.x * radius, -h + v * height, n.z * radius};
    });
    // The caps need their own rim vertices because their normals point along Y, not outwards like
    // the side's.
    AddDisc(m, h, radius, segments, true, c);
    AddDisc(m, -h, radius, segments, false, c);
    return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments, const Color& c) {
    Mesh m;
    m.name = "Capsule";
    segments = std::max(segments, 3);
    // Half the straight part: radius 0.5 and height 2 give 0.5, so the ends reach -1 and 1. A
    // height below twice the radius gives 0 and a plain sphere.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    const int rings = 16; // even: the equator splits the two caps
    AddGrid(m, segments, rings + 1, c, [&](float u, float v, Vec3& p, Vec3& n) {
        // Row rings/2 and rings/2+1 share the equator latitude: the straight part between them.
        const int row = static_cast<int>(std::lround(v * (rings + 1)));
        // Rows run from 0 to 17; rows 8 and 9 both become capRow 8, latitude 0, and are then
        // shifted down and up by straight.
        const int capRow = row <= rings / 2 ? row : row - 1;
        const float theta = math::kPi * (static_cast<float>(capRow) / rings - 0.5f);
        const float phi = kTau * u;
        n = Vec3{std::cos(theta) * std::sin(phi), std::sin(theta), std::cos(theta) * std::cos(phi)};
        p = n * radius + Vec3{0.0f, row <= rings / 2 ? -straight : straight, 0.0f};
    });
    return m;
}

Mesh Mesh::Cone(float radius, float height, int segments, const Color& c) {
    Mesh m;
    m.name = "Cone";
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Tilts the side normal upwards: the slant edge (-radius, height) has a zero dot product with
    // (1, radius / height). The lower limit avoids dividing by a zero height.
    const float slope = radius / std::max(height, 1e-6f);
    AddGrid(m, segments, 1, c, [&](float u, float v, Vec3& p, Vec3& n) {
        const float phi = kTau * u;
        n = math::Normalized(Vec3{std::sin(phi), slope, std::cos(phi)});
        const float r = radius * (1.0f - v);
        p = Vec3{std::sin(phi) * r, -h + v * height, std::cos(phi) * r};
    });
    AddDisc(m, -h, radius, segments, false, c);
    return m;
}

Mesh Mesh::Torus(float radius, float tube, int segments, int sides, const Color& c) {
    Mesh m;
    m.name = "Torus";
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    AddGrid(m, segments, sides, c, [&](float u, float v, Vec3& p, Vec3& n) {
        const float phi = kTau * u;
        const float theta = kTau * v;
        const Vec3 ring{std::sin(phi), 0.0f, std::cos(phi)};
        // theta starts on the outer side and turns upwards, which keeps the grid's winding
        // outward.
        n = ring * std::cos(theta) + Vec3{0.0f, std::sin(theta), 0.0f};
        p = ring * radius + n * tube;
    });
    return m;
}

Mesh Mesh::Plane(const Vec2& size, int cells, const Color& c) {
    Mesh m;
    m.name = "Plane";
    cells = std::max(cells, 1);
    AddGrid(m, cells, cells, c, [&](float u, float v, Vec3& p, Vec3& n) {
        n = math::kUp;
        // z falls as v grows because cross(+X, -Z) is +Y, so the faces point up.
        p = Vec3{(u - 0.5f) * size.x, 0.0f, (0.5f - v) * size.y};
    });
    return m;
}

void Mesh::Append(const Mesh& other, const Mat4& transform, const Color& tint) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; it
    // needs an invertible transform.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    // A mirroring transform flips the winding; swap two indices so faces stay outward.
    const bool mirrored = glm::determinant(Mat3(transform)) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        Vertex t = v;
        t.position = Vec3(transform * Vec4(v.position, 1.0f));
        t.normal = math::Normalized(normalMatrix * v.normal);
        t.color = v.color * tint;
        vertices.push_back(t);
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        if (mirrored) indices.insert(indices.end(), {a, c, b});
        else indices.insert(indices.end(), {a, b, c});
    }
    ++_version;
}

void Mesh::SetColor(const Color& color) {
    for (Vertex& v : vertices) v.color = color;
    ++_version;
}

Vec3 Mesh::BoundsMin() const {
    if (vertices.empty()) return Vec3{0.0f};
    // Starting from a real vertex rather than zero keeps the origin out of the bounds when the
    // mesh lies away from it.
    Vec3 lo = vertices.front().position;
    for (const Vertex& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

Vec3 Mesh::BoundsMax() const {
    if (vertices.empty()) return Vec3{0.0f};
    Vec3 hi = vertices.front().position;
    for (const Vertex& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

} // namespace encore
