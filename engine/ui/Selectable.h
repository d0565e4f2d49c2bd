// Base of the controls (button, toggle, slider, drop-down, text input): the interactable switch,
// the graphic that shows the control's state and the tints for normal, pressed and disabled.
// A control reacts only when it and every group fader above it are interactable.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace encore {


class Selectable : public Component, public PointerHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    /// Own switch and every fader above.
    bool IsInteractable() const;
    /// The graphic tinted by state; the first graphic on the node when not set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _target = g; }
    void SetTints(const Color& normal, const Color& pressed, const Color& disabled);
    bool IsPressed() const { return _pressed; }

    /// Sets the target graphic's tint for the current state (done by the layout pass).
    void ApplyState(bool interactable);

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    void OnDisable() override { _pressed = false; }

    bool _interactable = true;
    bool _pressed = false;
    Ref<Graphic> _target;
    Color _normal = colors::kWhite;
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace encore
