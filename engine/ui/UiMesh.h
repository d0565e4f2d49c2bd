// The CPU side of the 2D pass: vertices already in clip space, indices and batches (runs of
// indices drawn the same way: from one texture, or in their colour alone). Graphics write into it
// through UiMeshBuilder in their own local coordinates; the builder applies the element's matrix
// and alpha.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <vector>

namespace encore {

struct UiVertex {
    Vec4 clip;           ///< clip-space position
    Vec2 uv;             ///< texture coordinate
    std::uint32_t rgba;  ///< straight-alpha colour, R in the lowest byte
};

/// How a batch's pixels take their colour.
enum class UiFill : std::uint8_t {
    Textured, ///< the texture times the colour, blended
    Flat,     ///< the colour alone (no texture read), blended
    Opaque,   ///< the colour alone at full alpha: written over what is there, without blending
};

/// The CPU texture pages the 2D pass draws from.
enum class UiPage : std::uint8_t {
    Atlas,    ///< sprites and glyphs
    Outlines, ///< glyph outline pictures
};

struct UiBatch {
    unsigned texture = 0;         ///< Textured: 0 = a page, otherwise a GL texture name
    UiPage page = UiPage::Atlas;  ///< Textured with texture 0: the page
    UiFill fill = UiFill::Textured;
    std::uint32_t firstIndex = 0; ///< first index of the run
    std::uint32_t indexCount = 0; ///< number of indices
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

/// Packs a colour into the vertex format.
std::uint32_t PackColor(const Color& c);

class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiMesh& mesh) : _mesh(mesh) {}

    /// Local space of the next primitives to clip space, and the alpha they are multiplied by.
    void SetTransform(const Mat4& clipFromLocal, float alpha) {
        _clipFromLocal = clipFromLocal;
        _alpha = alpha;
    }
    /// The alpha primitives are multiplied by (SetTransform's).
    float Alpha() const { return _alpha; }
    /// Texture of the next primitives (0 = the atlas).
    void SetTexture(unsigned texture);
    /// The next primitives are textured from a page (until SetTexture or SetFlat).
    void SetPage(UiPage page);
    /// The next primitives show their colour alone, without a texture (until SetTexture); those
    /// at full alpha are drawn without blending.
    void SetFlat();
    /// An axis-aligned quad in local space with its texture rectangle.
    void AddQuad(const Rect& local, const Rect& uv, const Color& color);
    /// A triangle fan around the first point.
    void AddFan(const Vec2* points, const Vec2* uvs, std::size_t count, const Color& color);
    /// A triangle fan around the first point with a colour at every point, blended between them
    /// (for flat colours: SetFlat).
    void AddShadedFan(const Vec2* points, const Color* colors, std::size_t count);

private:
    std::uint32_t AddVertex(Vec2 local, Vec2 uv, std::uint32_t rgba);
    void Extend(std::uint32_t indexCount, std::uint32_t rgba);

    UiMesh& _mesh;
    Mat4 _clipFromLocal{1.0f};
    float _alpha = 1.0f;
    unsigned _texture = 0;
    UiPage _page = UiPage::Atlas;
    bool _flat = false;
};

} // namespace encore
