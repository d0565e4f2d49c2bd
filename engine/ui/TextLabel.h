// A text label: UTF-8 text with optional colour markup, drawn with the UI system's font inside
// the node's rectangle, with size, alignment, wrapping and best fit. The layout is cached and
// redone only when the text, its settings or the rectangle change.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;

class TextLabel : public Graphic {
public:
    TextLabel() {
        SetBlocksPointerHits(false);
        // Room for a short text from the start: a pooled pop-up's or a banner's first layout,
        // which happens in the running frame that shows it, reaches no heap.
        _chars.reserve(kReservedChars);
        _layout.glyphs.reserve(kReservedChars);
    }
    std::string_view TypeName() const override { return "TextLabel"; }

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Replaces the text in place, in the label's own storage: a text rewritten every few frames
    /// (a meter's reading) reaches no heap once the label has held one as long.
    void AssignText(std::string_view text) { _text.assign(text); }
    /// Canvas units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = std::max(size, 1.0f); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool on) { _wrap = on; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }
    /// Best fit: the size shrinks (down to the minimum) until the text fits; FontSize is the maximum.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool on) { _bestFit = on; }
    float BestFitMinSize() const { return _minSize; }
    void SetBestFitMinSize(float s) { _minSize = s; }
    /// Colour markup on (default) or the text shown literally.
    bool RichText() const { return _richText; }
    void SetRichText(bool on) { _richText = on; }
    /// Outline drawn around every glyph (its colour's alpha times the label's); width in canvas
    /// units, 0 for none.
    const Color& OutlineColor() const { return _outlineColor; }
    void SetOutline(Color color, float width) { _outlineColor = color; _outlineWidth = std::max(width, 0.0f); }
    float OutlineWidth() const { return _outlineWidth; }
    /// Drop shadow under the text (transparent for none), offset in canvas units (y up).
    const Color& ShadowColor() const { return _shadowColor; }
    Vec2 ShadowOffset() const { return _shadowOffset; }
    void SetShadow(Color color, Vec2 offset) { _shadowColor = color; _shadowOffset = offset; }

    /// The layout used by the last draw (empty before the first one).
    const TextLayoutResult& LastLayout() const { return _layout; }
    /// Lays the text out now with the given font in the node's current rectangle.
    const TextLayoutResult& Layout(FontFace& font, const Rect& area);

    void Populate(UiMeshBuilder& out, UiSystem& ui, const RectTransform& rect) override;
    static void Register(DataRegistry& registry);

private:
    TextSettings Settings() const { return TextSettings{std::max(_fontSize, 1.0f), _alignment, _wrap, _lineSpacing}; }

    std::string _text;
    float _fontSize = 40.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
    bool _bestFit = false;
    float _minSize = 10.0f;
    bool _richText = true;
    Color _outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _outlineWidth = 0.0f;
    Color _shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 _shadowOffset{0.0f, -4.0f};

    // Cache key of _layout.
    std::string _laidText;
    TextSettings _laidSettings{-1.0f};
    Rect _laidArea{};
    Color _laidColor{};
    bool _laidBestFit = false, _laidRich = false;
    float _laidMin = 0;
    FontFace* _laidFont = nullptr;
    TextLayoutResult _layout;
    std::vector<MarkedChar> _chars; // the text decoded, storage kept for the next layout
    static constexpr std::size_t kReservedChars = 16;
};

} // namespace encore
