// An on/off control: a click flips it; the check graphic's node is active only while it is on
// (from creation on, so a toggle loaded off hides a check mark its data left active).
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace encore {

class DataRegistry;

class Toggle : public Selectable {
public:
    std::string_view TypeName() const override { return "Toggle"; }

    bool IsOn() const { return _isOn; }
    /// Sets the state; listeners hear only a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool>& OnValueChanged() { return _onValueChanged; }
    /// The node shown while on (a check mark).
    void SetCheckNode(Node* node);

    void OnPointerClick(const PointerEventData&) override;
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override { ShowCheck(); }

private:
    void ShowCheck();
    bool _isOn = false;
    Ref<Node> _check;
    UiEvent<bool> _onValueChanged;
};

} // namespace encore
