#include "engine/ui/TextLabel.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace encore {

const TextLayoutResult& TextLabel::Layout(FontFace& font, const Rect& area) {
    // Glyph colours carry the label's own colour; the state tint and alpha multiply at draw time.
    const Color base = GetColor().WithAlpha(1.0f);
    const TextSettings settings = Settings();
    const bool same = _laidFont == &font && _laidText == _text && _laidArea == area && _laidColor == base &&
                      _laidBestFit == _bestFit && _laidRich == _richText && _laidMin == _minSize &&
                      _laidSettings.fontSize == settings.fontSize && _laidSettings.alignment == settings.alignment &&
                      _laidSettings.wrap == settings.wrap && _laidSettings.lineSpacing == settings.lineSpacing;
    if (same) return _layout;
    // Into the label's own lists: a count or a pop-up's text changing in a running frame is laid
    // out again without allocating once they are big enough (a short text's growth fits the
    // room made at its first layout).
    _chars.reserve(std::max(_text.size(), kReservedChars));
    if (_richText) {
        ParseColorMarkupInto(_text, base, _chars);
    } else {
        PlainTextInto(_text, base, _chars);
    }
    if (_bestFit) {
        LayOutTextBestFitInto(_chars, font, area, settings, _minSize, settings.fontSize, _layout);
    } else {
        LayOutTextInto(_chars, font, area, settings, _layout);
    }
    _laidFont = &font;
    _laidText = _text;
    _laidArea = area;
    _laidColor = base;
    _laidBestFit = _bestFit;
    _laidRich = _richText;
    _laidMin = _minSize;
    _laidSettings = settings;
    return _layout;
}

void TextLabel::Populate(UiMeshBuilder& out, UiSystem& ui, const RectTransform& rect) {
    FontFace* font = ui.Font();
    if (!font || _text.empty()) return;
    const TextLayoutResult& layout = Layout(*font, rect.LocalRect());
    const Color tint = StateTint();
    const float alpha = GetColor().a;
    out.SetTexture(0);
    // Shadow, then outline, then the glyphs on top; the copies keep each glyph's own alpha.
    auto shifted = [&](const LaidGlyph& g, Color color, Vec2 offset) {
        Color c = color * tint;
        c.a *= alpha * g.color.a;
        out.AddQuad(Rect{g.rect.x + offset.x, g.rect.y + offset.y, g.rect.width, g.rect.height}, g.uv, c);
    };
    if (_shadowColor.a > 0.0f) {
        for (const LaidGlyph& g : layout.glyphs) shifted(g, _shadowColor, _shadowOffset);
    }
    if (_outlineColor.a > 0.0f && _outlineWidth > 0.0f) {
        // The outline is a ring of eight copies. At full alpha a glyph's is drawn as one picture
        // of them, which blends to the same; faded, the copies' overlaps are darker than the
        // picture would be, so the copies are drawn.
        const float atlasSize = static_cast<float>(ui.Atlas().Size());
        for (const LaidGlyph& g : layout.glyphs) {
            if (g.uv.width <= 0.0f || g.rect.width == 0.0f) continue;
            Color c = _outlineColor * tint;
            c.a *= alpha * g.color.a;
            const float unitsPerTexel = g.rect.width / (g.uv.width * atlasSize);
            const bool opaque = c.a * out.Alpha() >= 1.0f - 0.5f / 255.0f;
            if (const GlyphOutlines::Picture* p = opaque ? ui.Outlines().Find(g.uv, _outlineWidth / unitsPerTexel) : nullptr) {
                const float grow = p->pad * unitsPerTexel;
                out.SetPage(UiPage::Outlines);
                out.AddQuad(Rect{g.rect.x - grow, g.rect.y - grow, g.rect.width + 2.0f * grow, g.rect.height + 2.0f * grow}, p->uv, c);
                continue;
            }
            out.SetTexture(0);
            for (const Vec2& o : GlyphOutlines::Ring()) shifted(g, _outlineColor, o * _outlineWidth);
        }
        out.SetTexture(0);
    }
    for (const LaidGlyph& g : layout.glyphs) {
        Color c = g.color * tint;
        c.a *= alpha;
        out.AddQuad(g.rect, g.uv, c);
    }
}

} // namespace encore
