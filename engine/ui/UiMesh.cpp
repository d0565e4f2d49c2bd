/*
 * Turns shapes given in an element's local plane into clip-space vertices, triangle indices and
 * batches appended to one UiMesh. The texture, page and flat setters only record how the next
 * primitives are drawn. An Add call then writes its vertices and indices, and last has Extend
 * either lengthen the current batch or open a new one. Primitives that cannot be seen are dropped
 * before anything is written, so the three lists stay in step.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace encore {

std::uint32_t PackColor(const Color& c) {
    // Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<std::uint32_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void UiMeshBuilder::SetTexture(unsigned texture) {
    _texture = texture;
    _page = UiPage::Atlas;
    _flat = false;
}

void UiMeshBuilder::SetPage(UiPage page) {
    _texture = 0;
    _page = page;
    _flat = false;
}

void UiMeshBuilder::SetFlat() {
    _texture = 0;
    _page = UiPage::Atlas;
    _flat = true;
}

std::uint32_t UiMeshBuilder::AddVertex(Vec2 local, Vec2 uv, std::uint32_t rgba) {
    const auto index = static_cast<std::uint32_t>(_mesh.vertices.size());
    _mesh.vertices.push_back(UiVertex{_clipFromLocal * Vec4{local, 0.0f, 1.0f}, uv, rgba});
    return index;
}

// Call this after the primitive's indices are appended: a new batch finds its start by counting
// back from the end. With 18 indices in the list, 6 of them new, it starts at 12.
void UiMeshBuilder::Extend(std::uint32_t indexCount, std::uint32_t rgba) {
    // The packed alpha decides, not the float: 0.999 rounds to 255 and counts as opaque.
    const UiFill fill = !_flat ? UiFill::Textured : (rgba >> 24) == 255u ? UiFill::Opaque : UiFill::Flat;
    const UiBatch* last = _mesh.batches.empty() ? nullptr : &_mesh.batches.back();
    if (!last || last->texture != _texture || last->page != _page || last->fill != fill) {
        _mesh.batches.push_back(UiBatch{_texture, _page, fill, static_cast<std::uint32_t>(_mesh.indices.size()) - indexCount, 0});
    }
    _mesh.batches.back().indexCount += indexCount;
}

void UiMeshBuilder::AddQuad(const Rect& r, const Rect& uv, const Color& color) {
    const Color c = color.WithAlpha(color.a * _alpha);
    // Only a size of exactly zero is dropped; a negative one still makes a quad, mirrored.
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    const std::uint32_t rgba = PackColor(c);
    // The matrix is linear in the local plane: one corner plus the two transformed edges.
    const Vec4 base = _clipFromLocal[3] + _clipFromLocal[0] * r.x + _clipFromLocal[1] * r.y;
    const Vec4 ex = _clipFromLocal[0] * r.width;
    const Vec4 ey = _clipFromLocal[1] * r.height;
    const auto i0 = static_cast<std::uint32_t>(_mesh.vertices.size());
    _mesh.vertices.push_back(UiVertex{base, {uv.x, uv.y}, rgba});
    _mesh.vertices.push_back(UiVertex{base + ex, {uv.XMax(), uv.y}, rgba});
    _mesh.vertices.push_back(UiVertex{base + ex + ey, {uv.XMax(), uv.YMax()}, rgba});
    _mesh.vertices.push_back(UiVertex{base + ey, {uv.x, uv.YMax()}, rgba});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) _mesh.indices.push_back(i0 + k);
    Extend(6, rgba);
}

void UiMeshBuilder::AddFan(const Vec2* points, const Vec2* uvs, std::size_t count, const Color& color) {
    const Color c = color.WithAlpha(color.a * _alpha);
    if (count < 3 || c.a <= 0.0f) return;
    const std::uint32_t rgba = PackColor(c);
    const auto i0 = static_cast<std::uint32_t>(_mesh.vertices.size());
    for (std::size_t i = 0; i < count; ++i) AddVertex(points[i], uvs[i], rgba);
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, which is (5 - 2) * 3 = 9 indices.
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        _mesh.indices.push_back(i0);
        _mesh.indices.push_back(i0 + i);
        _mesh.indices.push_back(i0 + i + 1);
    }
    Extend(static_cast<std::uint32_t>((count - 2) * 3), rgba);
}

void UiMeshBuilder::AddShadedFan(const Vec2* points, const Color* colors, std::size_t count) {
    // One visible point is enough to keep the fan, so edges may fade out to nothing.
    if (count < 3 || std::none_of(colors, colors + count, [this](const Color& c) { return c.a * _alpha > 0.0f; })) return;
    const auto i0 = static_cast<std::uint32_t>(_mesh.vertices.size());
    std::uint32_t lowest = 255;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t rgba = PackColor(colors[i].WithAlpha(colors[i].a * _alpha));
        lowest = std::min(lowest, rgba >> 24);
        AddVertex(points[i], Vec2{0.0f}, rgba);
    }
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        _mesh.indices.push_back(i0);
        _mesh.indices.push_back(i0 + i);
        _mesh.indices.push_back(i0 + i + 1);
    }
    // Extend reads only the alpha byte, so the lowest one speaks for the whole fan: with points at
    // 255, 255 and 0 it must be blended.
    Extend(static_cast<std::uint32_t>((count - 2) * 3), lowest << 24);
}

} // namespace encore
