/*
 * Keeps an on/off state and its check node in step; clicks and both setters go through ShowCheck.
 */
#include "engine/ui/Toggle.h"

namespace encore {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    // Runs after the node is updated, so listeners find state and check mark in agreement.
    _onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::SetCheckNode(Node* node) {
    _check = node;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Node* n = _check.Get()) n->SetActive(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

} // namespace encore
