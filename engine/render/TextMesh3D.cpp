/*
 * Turns a string into glyph quads and keeps the result until something it was built from changes.
 * `GetMesh` compares the public fields with the copies saved at the last build, so callers can set
 * the fields freely and need not report a change. Layout runs in font pixels and is scaled to
 * world units as each quad is written, by the same factor `Size` uses.
 */
#include "engine/render/TextMesh3D.h"

namespace encore {

FontPtr TextMesh3D::GetFont() {
    // A failed load leaves `_font` null, so the next call tries again.
    if (!_font || _font->Name() != fontName || _font->PixelSize() != fontSize) _font = Font::Get(fontName, fontSize);
    return _font;
}

Vec2 TextMesh3D::Size() {
    FontPtr font = GetFont();
    if (!font || font->LineHeight() <= 0.0f) return Vec2{0.0f};
    // Pixels to world units: with a line height of 80 and `characterSize` 1, a text 400 pixels
    // wide measures 5 units.
    return font->MeasureText(text) * (characterSize / font->LineHeight());
}

const MeshPtr& TextMesh3D::GetMesh() {
    if (!_mesh) _mesh = std::make_shared<Mesh>();
    FontPtr font = GetFont();
    const bool same = _builtText == text && _builtFont == fontName && _builtSize == fontSize &&
                      _builtCharacterSize == characterSize && _builtAlignment == alignment && _builtColor == color;
    // The font's version is part of the key because the quads store atlas coordinates. Without a
    // font this shortcut is never taken, so one that loads later is picked up.
    if (same && font && _builtAtlasVersion == font->Version()) return _mesh;
    _mesh->vertices.clear();
    _mesh->indices.clear();
    _builtText = text;
    _builtFont = fontName;
    _builtSize = fontSize;
    _builtCharacterSize = characterSize;
    _builtAlignment = alignment;
    _builtColor = color;
    if (!font || font->LineHeight() <= 0.0f) {
        _mesh->MarkChanged();
        return _mesh;
    }
    const float scale = characterSize / font->LineHeight();
    const std::u32string all = Font::DecodeUtf8(text);
    // Lines are centred vertically on the node: the block's middle is at y = 0.
    int lineCount = 1;
    for (char32_t c : all) lineCount += c == U'\n' ? 1 : 0;
    // For two lines of height 80 and an ascender of 60, the block top is 80 and the baselines fall
    // at 20 and -60.
    const float blockTop = lineCount * font->LineHeight() * 0.5f;
    float baseline = blockTop - font->Ascender();
    std::size_t start = 0;
    const Vec3 normal{0.0f, 0.0f, -1.0f};
    // Runs one step past the end so that the last line is laid out without needing a final
    // newline.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != U'\n') continue;
        const std::u32string_view line = std::u32string_view(all).substr(start, i - start);
        const float width = font->LineWidth(line);
        float pen = alignment == TextAlignment::Left ? 0.0f : (alignment == TextAlignment::Center ? -width * 0.5f : -width);
        for (std::size_t k = 0; k < line.size(); ++k) {
            const Glyph& g = font->GetGlyph(line[k]);
            // Glyphs without width, such as a space, add no quad but still move the pen.
            if (g.size.x > 0.0f) {
                const float x0 = (pen + g.bearing.x) * scale, y1 = (baseline + g.bearing.y) * scale;
                const float x1 = x0 + g.size.x * scale, y0 = y1 - g.size.y * scale;
                const auto base = static_cast<std::uint32_t>(_mesh->vertices.size());
                const Rect& uv = g.uv;
                _mesh->vertices.push_back({{x0, y0, 0}, normal, color, {uv.x, uv.y}});
                _mesh->vertices.push_back({{x1, y0, 0}, normal, color, {uv.XMax(), uv.y}});
                _mesh->vertices.push_back({{x1, y1, 0}, normal, color, {uv.XMax(), uv.YMax()}});
                _mesh->vertices.push_back({{x0, y1, 0}, normal, color, {uv.x, uv.YMax()}});
                // Faces -Z: towards a camera looking along +Z.
                _mesh->indices.insert(_mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
            pen += g.advance;
            if (k + 1 < line.size()) pen += font->Kerning(line[k], line[k + 1]);
        }
        baseline -= font->LineHeight();
        start = i + 1;
    }
    // Read after the loop, so a version change made by the glyph lookups above does not cause a
    // rebuild on the next call.
    _builtAtlasVersion = font->Version();
    _mesh->MarkChanged();
    return _mesh;
}

} // namespace encore
