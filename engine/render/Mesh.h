// A triangle mesh on the CPU (positions, normals, per-vertex colours, texture coordinates) and
// the procedural primitives the game's models are built from. Primitives can be merged, each
// with its own transform and colour, so one model is one mesh and one draw. The renderer
// uploads the mesh lazily and again whenever Version() changes.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace encore {

struct Vertex {
    Vec3 position{0.0f}; ///< model space
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Color color = colors::kWhite; ///< multiplied with the material colour
    Vec2 uv{0.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; ///< triangles; cross(b - a, c - a) points out of the surface
    /// The same shape with fewer triangles, drawn instead while the mesh's bounding sphere is at
    /// most `coarseBelowPixels` pixels in radius on screen (a crowd's far-off heads); none when null.
    std::shared_ptr<Mesh> coarse;
    float coarseBelowPixels = 0.0f;

    // --- primitives (centred on the origin, coloured white unless told) ---------------------------
    /// Box of the given full size.
    static Mesh Box(const Vec3& size = Vec3{1.0f}, const Color& color = colors::kWhite);
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16, const Color& color = colors::kWhite);
    /// Upright cylinder (axis Y) of full height.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24, const Color& color = colors::kWhite);
    /// Upright capsule: full height including the two half-sphere caps.
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, const Color& color = colors::kWhite);
    /// Upright cone, base at y = -height/2, tip at +height/2.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24, const Color& color = colors::kWhite);
    /// Torus lying in the XZ plane.
    static Mesh Torus(float radius = 0.5f, float tube = 0.15f, int segments = 32, int sides = 12, const Color& color = colors::kWhite);
    /// Flat square in the XZ plane facing up, subdivided `cells` times per side.
    static Mesh Plane(const Vec2& size = Vec2{10.0f}, int cells = 1, const Color& color = colors::kWhite);

    /// Appends another mesh transformed by `transform` and tinted by `tint` (vertex colours multiply).
    void Append(const Mesh& other, const Mat4& transform = Mat4{1.0f}, const Color& tint = colors::kWhite);
    /// Sets every vertex colour.
    void SetColor(const Color& color);

    /// Axis-aligned bounds in model space (zero when empty).
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
    /// Call after changing vertices or indices in place so the renderer uploads them again.
    void MarkChanged() { ++_version; }
    std::uint64_t Version() const { return _version; }

private:
    std::uint64_t _version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace encore
