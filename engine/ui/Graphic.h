// Base of everything the 2D pass draws (images, raw images, text labels): a colour, a tint that
// controls set for their states, and whether the element catches the pointer.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace encore {


class RectTransform;
class UiMeshBuilder;
class UiSystem;

class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    /// Opacity of this element alone, 0..1 (faders multiply on top).
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = math::Clamp01(a); }
    /// Whether the element catches the pointer (within faders that let hits through).
    bool BlocksPointerHits() const { return _blocksPointerHits; }
    void SetBlocksPointerHits(bool on) { _blocksPointerHits = on; }
    /// Multiplier set by a control for its state (normal, pressed, disabled).
    void SetStateTint(const Color& tint) { _stateTint = tint; }
    const Color& StateTint() const { return _stateTint; }
    Color DrawColor() const { return _color * _stateTint; }

    /// Writes the element's triangles in the local space of `rect`.
    virtual void Populate(UiMeshBuilder& out, UiSystem& ui, const RectTransform& rect) = 0;

protected:
    Color _color = colors::kWhite;
    Color _stateTint = colors::kWhite;
    bool _blocksPointerHits = true;
};

} // namespace encore
