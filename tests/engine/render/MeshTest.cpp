/*
 * Checks the shape generators, the merging of meshes and the material handling of the mesh
 * renderer. A shared helper walks the triangles of a mesh and compares the winding with the vertex
 * normals; it is used on each primitive and again on a merged model. The renderer test needs a
 * runtime for its nodes, while the mesh tests work on plain data.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace encore {
namespace {

/// Every triangle faces away from the shape's centre line and agrees with its vertex normals.
void ExpectOutwardAndConsistent(const Mesh& m, const std::string& name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    // The loop below reads indices in threes, so an incomplete last triangle would run past the
    // end.
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    int bad = 0, degenerate = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << name;
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        // The cross product of two edges points to the side from which the winding is seen as
        // front. Its length is twice the area, so a length near zero means there is no usable
        // direction.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-7f) {
            ++degenerate; // the poles of a sphere
            continue;
        }
        // Only the sign of the dot product matters, so the sum of the three normals does not need
        // dividing.
        const Vec3 avg = a.normal + b.normal + c.normal;
        if (glm::dot(n, avg) <= 0.0f) ++bad;
    }
    EXPECT_EQ(bad, 0) << name;
    // At least one triangle must have a real area, otherwise skipping them all would pass as
    // success.
    EXPECT_LT(degenerate, static_cast<int>(m.indices.size() / 3)) << name;
}

TEST(Mesh, PrimitivesWindOutwardWithUnitNormalsAndExpectedBounds) {
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 lo, hi;
    };
    // The bounds show what each size means: the capsule's 3 is its full height with the caps,
    // giving 1.5 each way, and the torus reaches 1 + 0.25 = 1.25 outward.
    const Case cases[] = {
        {"box", Mesh::Box({2, 4, 6}), {-1, -2, -3}, {1, 2, 3}},
        {"sphere", Mesh::Sphere(1.0f, 16, 8), {-1, -1, -1}, {1, 1, 1}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 16), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", Mesh::Capsule(0.5f, 3.0f, 16), {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"cone", Mesh::Cone(1.0f, 2.0f, 16), {-1, -1, -1}, {1, 1, 1}},
        {"torus", Mesh::Torus(1.0f, 0.25f, 24, 12), {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
        {"plane", Mesh::Plane({4, 2}, 3), {-2, 0, -1}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        ExpectOutwardAndConsistent(c.mesh, c.name);
        for (const Vertex& v : c.mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
        const Vec3 lo = c.mesh.BoundsMin(), hi = c.mesh.BoundsMax();
        for (int k = 0; k < 3; ++k) {
            // The tolerance is loose because round shapes are built from flat segments, which may
            // fall slightly short of the true radius.
            EXPECT_NEAR(lo[k], c.lo[k], 0.02f) << c.name << " axis " << k;
            EXPECT_NEAR(hi[k], c.hi[k], 0.02f) << c.name << " axis " << k;
        }
    }
}

TEST(Mesh, MergedPartsKeepTransformColourAndWinding) {
    Mesh model;
    model.Append(Mesh::Box(Vec3{1.0f}, colors::kRed), glm::translate(Mat4{1.0f}, Vec3{0, 2, 0}));
    // A mirrored part (negative scale) must still face outward.
    model.Append(Mesh::Sphere(0.5f, 8, 6), glm::scale(Mat4{1.0f}, Vec3{-1, 1, 1}), colors::kBlue);
    // The box has 6 faces of 4 vertices, since corners are not shared between faces. The sphere
    // has (8 + 1) * (6 + 1) = 63, with the seam column doubled.
    EXPECT_EQ(model.vertices.size(), 24u + 9u * 7u);
    // The unit box is moved up by 2, so its top is at 2 + 0.5 = 2.5, above the sphere's 0.5.
    EXPECT_NEAR(model.BoundsMax().y, 2.5f, 1e-5f);
    // Appended without a colour, the box keeps its own; the sphere takes the colour passed to
    // Append.
    EXPECT_EQ(model.vertices.front().color, colors::kRed);
    EXPECT_EQ(model.vertices.back().color, colors::kBlue);
    ExpectOutwardAndConsistent(model, "merged");
    const auto before = model.Version();
    model.SetColor(colors::kGreen);
    // Recolouring counts as a change, so a user comparing versions can tell that its copy is out
    // of date.
    EXPECT_GT(model.Version(), before);
}

TEST(MeshRenderer, SharedMaterialUntilAnOwnCopyIsAskedFor) {
    test::TestRuntime t;
    auto shared = std::make_shared<Material>();
    shared->SetColor(colors::kRed);
    Node& a = t.scene().CreateNode("A");
    Node& b = t.scene().CreateNode("B");
    auto& ra = a.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box()), shared);
    auto& rb = b.AddComponent<MeshRenderer>(ra.mesh, shared);
    EXPECT_EQ(ra.SharedMaterial(), rb.SharedMaterial());
    // Asking for the material is what makes the private copy, so code that only reads should use
    // SharedMaterial.
    ra.GetMaterial().SetColor(colors::kBlue);
    EXPECT_TRUE(ra.HasOwnMaterial());
    EXPECT_EQ(&ra.GetMaterial(), &ra.GetMaterial()); // one copy, not one per call
    EXPECT_EQ(shared->GetColor(), colors::kRed);
    EXPECT_EQ(rb.SharedMaterial()->GetColor(), colors::kRed);
    // Once a private copy exists, SharedMaterial returns that copy instead of the material passed
    // in at the start.
    EXPECT_EQ(ra.SharedMaterial()->GetColor(), colors::kBlue);
    // Setting a shared material again drops the copy.
    ra.SetSharedMaterial(shared);
    EXPECT_FALSE(ra.HasOwnMaterial());
    EXPECT_EQ(ra.SharedMaterial()->GetColor(), colors::kRed);
}

} // namespace
} // namespace encore
