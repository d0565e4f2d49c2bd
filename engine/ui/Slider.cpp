/*
 * Funnels each value change, from code or from the pointer, through Set, which constrains the
 * number, stores it and raises the change event when asked. A pointer position first becomes a
 * fraction of the rectangle's width and then goes the same way. Layout reads the stored value back
 * as a fraction to place the fill and the handle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace encore {

float Slider::Constrain(float v) const {
    if (std::isnan(v)) return _value; // not a number: keep the value
    v = math::Clamp(v, _min, _max);
    // Rounding alone could leave the range: with 0.6 to 2.6, the value 2.6 rounds to 3 and the
    // second clamp brings it back to 2.
    if (_wholeNumbers) v = math::Clamp(std::round(v), std::ceil(_min), std::floor(_max));
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Constrain(v);
    if (next == _value) return;
    _value = next;
    if (notify) _onValueChanged.Invoke(_value);
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (min > max) std::swap(min, max);
    _min = min;
    _max = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    auto* rect = GetNode().GetComponent<RectTransform>();
    Vec2 local;
    if (!rect || !rect->ScreenToLocal(e.position, e.screenSize, local)) return;
    const Rect r = rect->LocalRect();
    // A zero width would make the division below meaningless.
    if (r.width <= 0.0f) return;
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::ArrangeChildren(RectTransform&) {
    const float t = NormalizedValue();
    if (RectTransform* f = _fill.Get()) {
        f->SetAnchorMin(Vec2{0.0f, f->AnchorMin().y});
        f->SetAnchorMax(Vec2{t, f->AnchorMax().y});
    }
    if (RectTransform* h = _handle.Get()) {
        h->SetAnchorMin(Vec2{t, h->AnchorMin().y});
        h->SetAnchorMax(Vec2{t, h->AnchorMax().y});
    }
}

} // namespace encore
