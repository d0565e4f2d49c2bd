// A one-line text input. A click focuses it; while focused it takes the text the platform's
// text input delivers (checked: well-formed UTF-8, no control characters, within the limit),
// Backspace deletes, Enter ends the edit and Escape cancels it (the text goes back to what it
// was). End-edit listeners get the text and whether the edit was cancelled. An input switched
// off mid-edit just loses the focus.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace encore {

class DataRegistry;

class TextLabel;

enum class UiKey { Backspace, Enter, Escape };

class TextInput : public Selectable {
public:
    std::string_view TypeName() const override { return "TextInput"; }

    const std::string& Text() const { return _text; }
    /// Sets the text (cut to the limit); change listeners hear a real change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// Maximum number of characters (code points); 0 = no limit.
    int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit) { _limit = std::max(limit, 0); }
    /// The label showing the text, and the one shown while the text is empty.
    void SetTextLabel(TextLabel* label);
    void SetPlaceholder(TextLabel* label);
    UiEvent<const std::string&>& OnValueChanged() { return _onValueChanged; }
    UiEvent<const std::string&, bool>& OnEndEdit() { return _onEndEdit; }

    bool IsFocused() const { return _focused; }
    void Focus();
    /// Ends the edit; `cancelled` restores the text it had when focused.
    void EndEdit(bool cancelled);
    /// Typed text from the platform (UTF-8). Returns false when it was refused.
    bool Type(std::string_view utf8);
    void PressKey(UiKey key);

    void OnPointerClick(const PointerEventData&) override;
    static void Register(DataRegistry& registry);

protected:
    void OnDisable() override;

private:
    std::string Limited(std::string text) const;
    void Refresh();

    std::string _text;
    std::string _textAtFocus;
    int _limit = 0;
    bool _focused = false;
    Ref<TextLabel> _label, _placeholder;
    UiEvent<const std::string&> _onValueChanged;
    UiEvent<const std::string&, bool> _onEndEdit;
};

} // namespace encore
