// A drop-down: a list of option texts and the chosen index. A click opens the option list over
// everything (closing when an option or anything outside is pressed); choosing fires the change
// listeners only when the value changes. SetValueWithoutNotify selects silently.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace encore {

class DataRegistry;

class TextLabel;

class Dropdown : public Selectable {
public:
    std::string_view TypeName() const override { return "Dropdown"; }

    const std::vector<std::string>& Options() const { return _options; }
    /// Replaces the options; the value is clamped into the new list (silently).
    void SetOptions(std::vector<std::string> options);
    /// Chosen index; 0 with no options.
    int Value() const { return _value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    UiEvent<int>& OnValueChanged() { return _onValueChanged; }
    /// Label that shows the chosen option's text.
    void SetCaption(TextLabel* label);

    bool IsExpanded() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();
    void OnPointerClick(const PointerEventData&) override;
    static void Register(DataRegistry& registry);

protected:
    void OnDisable() override;

private:
    int Constrain(int index) const;
    void RefreshCaption();

    std::vector<std::string> _options;
    int _value = 0;
    Ref<TextLabel> _caption;
    Ref<Node> _list;
    Ref<Node> _blocker;
    UiEvent<int> _onValueChanged;
};

} // namespace encore
