// A pressable control: click, pointer-down and pointer-up listeners, fired only while the
// button is interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace encore {

class DataRegistry;

class Button : public Selectable {
public:
    std::string_view TypeName() const override { return "Button"; }

    UiEvent<>& OnClick() { return _onClick; }
    UiEvent<>& OnDown() { return _onDown; }
    UiEvent<>& OnUp() { return _onUp; }
    /// Clicks from code (same rule: nothing when not interactable).
    void Click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    static void Register(DataRegistry& registry);

private:
    UiEvent<> _onClick, _onDown, _onUp;
    bool _downFired = false;
};

} // namespace encore
