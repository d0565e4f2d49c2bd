// A horizontal slider between a minimum and a maximum. The value is always clamped (and rounded
// for whole numbers; a NaN is ignored); listeners hear only real changes. Pressing or dragging sets the value
// from the pointer; the fill and handle rectangles follow it in the layout pass.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace encore {

class DataRegistry;

class Slider : public Selectable, public DragHandler, public ChildLayout {
public:
    std::string_view TypeName() const override { return "Slider"; }

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    /// Sets the range (swapped when given the wrong way round) and clamps the value into it.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    float Value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// Value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(math::LerpUnclamped(_min, _max, math::Clamp01(t))); }
    UiEvent<float>& OnValueChanged() { return _onValueChanged; }

    /// Rectangle stretched from the left edge to the value, and one placed at the value.
    void SetFillRect(RectTransform* r) { _fill = r; }
    void SetHandleRect(RectTransform* r) { _handle = r; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override { SetFromPointer(e); }
    void OnDrag(const PointerEventData& e) override { SetFromPointer(e); }
    float DragThreshold() const override { return 0.0f; }
    void ArrangeChildren(RectTransform& self) override;
    static void Register(DataRegistry& registry);

private:
    float Constrain(float v) const;
    void SetFromPointer(const PointerEventData& e);
    void Set(float v, bool notify);

    float _min = 0.0f, _max = 1.0f, _value = 0.0f;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fill, _handle;
    UiEvent<float> _onValueChanged;
};

} // namespace encore
