/*
 * Tracks whether the control is held down and picks its graphic's tint from that state and the
 * interactable switches.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"

namespace encore {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && GroupFader::EffectOn(GetNode()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _target.Get()) return g;
    return GetNode().GetComponent<Graphic>();
}

void Selectable::SetTints(const Color& normal, const Color& pressed, const Color& disabled) {
    _normal = normal;
    _pressedTint = pressed;
    _disabled = disabled;
}

void Selectable::ApplyState(bool interactable) {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Either the caller's flag or the own switch being off gives the disabled tint, even during a
    // press.
    if (!interactable || !_interactable) g->SetStateTint(_disabled);
    else g->SetStateTint(_pressed ? _pressedTint : _normal);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

// Clears without checking the switches, so a control made non-interactable during a press does not
// stay pressed after release.
void Selectable::OnPointerUp(const PointerEventData&) { _pressed = false; }

} // namespace encore
