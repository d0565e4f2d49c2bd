/*
 * Holds the edit state of a text field and keeps its two labels in step with it. Typed text and
 * Backspace go through SetText, which cuts to the limit, refreshes the labels and then tells
 * change listeners. Typing and keys act only between Focus and the end of the edit, and Focus
 * keeps a copy of the text so that a cancelled edit can put it back.
 */
#include "engine/ui/TextInput.h"

#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace encore {

std::string TextInput::Limited(std::string text) const {
    if (_limit <= 0) return text;
    std::string out;
    std::size_t pos = 0;
    int n = 0;
    // Counts code points rather than bytes, so the cut never splits a multi-byte character.
    while (pos < text.size() && n < _limit) {
        utf8::Append(out, utf8::Next(text, pos));
        ++n;
    }
    return out;
}

void TextInput::SetText(std::string text) {
    std::string next = Limited(std::move(text));
    if (next == _text) return;
    _text = std::move(next);
    Refresh();
    _onValueChanged.Invoke(_text);
}

void TextInput::SetTextWithoutNotify(std::string text) {
    _text = Limited(std::move(text));
    Refresh();
}

void TextInput::SetTextLabel(TextLabel* label) {
    _label = label;
    if (label) label->SetRichText(false); // typed text is shown as typed, never as markup
    Refresh();
}

void TextInput::SetPlaceholder(TextLabel* label) {
    _placeholder = label;
    Refresh();
}

void TextInput::Refresh() {
    // The caret goes only into the label's copy, so neither the listeners nor the limit see it.
    if (TextLabel* label = _label.Get()) label->SetText(_focused ? _text + "|" : _text);
    if (TextLabel* p = _placeholder.Get()) p->GetNode().SetActive(_text.empty() && !_focused);
}

void TextInput::Focus() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _textAtFocus = _text;
    if (Runtime* rt = Runtime::Current()) rt->GetService<UiSystem>().SetFocus(this);
    Refresh();
}

void TextInput::EndEdit(bool cancelled) {
    if (!_focused) return;
    // Cleared before SetFocus and the listeners, so a nested call to EndEdit returns at once and
    // the end is not announced twice.
    _focused = false;
    if (Runtime* rt = Runtime::Current()) {
        if (auto* ui = rt->FindService<UiSystem>(); ui && ui->Focused() == this) ui->SetFocus(nullptr);
    }
    // If the edit changed the text, change listeners hear the restored text before the end-edit
    // ones run.
    if (cancelled) SetText(_textAtFocus);
    Refresh();
    _onEndEdit.Invoke(_text, cancelled);
}

bool TextInput::Type(std::string_view typed) {
    if (!_focused) return false;
    if (!utf8::IsValid(typed)) {
        Log::Warning("Text input '" + GetNode().Name() + "': typed text is not valid UTF-8; ignored");
        return false;
    }
    std::string accepted;
    std::size_t pos = 0;
    while (pos < typed.size()) {
        const char32_t cp = utf8::Next(typed, pos);
        // Line breaks and tabs fall in the first range, which keeps typed input to one line.
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue; // control characters
        utf8::Append(accepted, cp);
    }
    if (accepted.empty()) return false;
    // A full input refuses the text, while one with some room takes what fits: with limit 5, "abc"
    // plus "defg" becomes "abcde" and the result is true.
    if (_limit > 0 && utf8::Length(_text) >= static_cast<std::size_t>(_limit)) return false;
    SetText(_text + accepted);
    return true;
}

void TextInput::PressKey(UiKey key) {
    if (!_focused) return;
    switch (key) {
    case UiKey::Backspace: {
        std::string t = _text;
        utf8::PopBack(t);
        SetText(std::move(t));
        break;
    }
    case UiKey::Enter: EndEdit(false); break;
    case UiKey::Escape: EndEdit(true); break;
    }
}

void TextInput::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Focus();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    // Switched off or destroyed mid-edit: the focus goes, the text stays, and no listener runs
    // (they may belong to objects that are being torn down with it).
    if (!_focused) return;
    _focused = false;
    if (Runtime* rt = Runtime::Current()) {
        if (auto* ui = rt->FindService<UiSystem>(); ui && ui->Focused() == this) ui->SetFocus(nullptr);
    }
    Refresh();
}

} // namespace encore
