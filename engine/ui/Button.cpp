#include "engine/ui/Button.h"

namespace encore {

void Button::Click() {
    if (IsInteractable()) _onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    _downFired = IsInteractable();
    if (_downFired) _onDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // An up always follows the down it belongs to, even if the button was switched off meanwhile.
    if (_downFired) _onUp.Invoke();
    _downFired = false;
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

} // namespace encore
