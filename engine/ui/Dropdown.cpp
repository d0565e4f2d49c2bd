/*
 * Keeps one index into the option texts and builds the list nodes afresh whenever it opens. Clicks
 * toggle between Show and Hide; an item's button hides the list, then goes through SetValue, which
 * updates the caption before telling the listeners. Each new index passes through Constrain before
 * it is stored, and RefreshCaption relies on that when it reads the text. The _list reference
 * doubles as the open state.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace encore {

// With three options, -1 becomes 0 and 7 becomes 2.
int Dropdown::Constrain(int index) const {
    if (_options.empty()) return 0;
    return std::max(0, std::min(index, static_cast<int>(_options.size()) - 1));
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    _value = Constrain(_value);
    RefreshCaption();
}

void Dropdown::SetValue(int index) {
    const int next = Constrain(index);
    if (next == _value) return;
    // Stored before the listeners run, so one that reads Value() sees the new index.
    _value = next;
    RefreshCaption();
    _onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    _value = Constrain(index);
    RefreshCaption();
}

void Dropdown::SetCaption(TextLabel* label) {
    _caption = label;
    RefreshCaption();
}

void Dropdown::RefreshCaption() {
    if (TextLabel* label = _caption.Get()) label->SetText(_options.empty() ? std::string() : _options[_value]);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    Node& self = GetNode();
    // A full-screen catcher under the root canvas closes the list when pressed outside it.
    Node* root = &self;
    // Only a canvas with none above it passes IsRoot; with no canvas at all, the blocker hangs
    // under the dropdown itself.
    for (Node* n = &self; n; n = n->Parent()) {
        if (auto* c = n->GetComponent<Canvas>(); c && c->IsRoot()) root = n;
    }
    RectTransform& blocker = CreateUiNode(*root, "Dropdown Blocker");
    blocker.Stretch();
    auto& blockerCanvas = blocker.GetNode().AddComponent<Canvas>();
    blockerCanvas.SetOverrideSorting(true);
    blockerCanvas.SetSortOrder(29999);
    // Clear yet still hit: a Graphic blocks the pointer by default, and a sort order one below the
    // list's keeps the items pressable.
    blocker.GetNode().AddComponent<Image>().SetColor(colors::kClear);
    blocker.GetNode().AddComponent<Button>().OnClick().Add([this] { Hide(); });
    _blocker = &blocker.GetNode();

    const float itemHeight = std::max(self.GetComponent<RectTransform>() ? self.GetComponent<RectTransform>()->Size().y : 60.0f, 1.0f);
    RectTransform& list = CreateUiNode(self, "Dropdown List");
    // Anchors on the control's bottom edge and a top pivot hang the list below it; three options
    // at height 60 make it 180 tall.
    list.SetAnchors(Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f});
    list.SetPivot(Vec2{0.5f, 1.0f});
    list.SetSizeDelta(Vec2{0.0f, itemHeight * static_cast<float>(_options.size())});
    auto& listCanvas = list.GetNode().AddComponent<Canvas>();
    listCanvas.SetOverrideSorting(true);
    listCanvas.SetSortOrder(30000);
    auto& panel = list.GetNode().AddComponent<Image>();
    panel.SetSprite("RoundedRect");
    panel.SetType(ImageType::Sliced);
    panel.SetSliceScale(0.4f);
    _list = &list.GetNode();

    const TextLabel* caption = _caption.Get();
    for (std::size_t i = 0; i < _options.size(); ++i) {
        RectTransform& item = CreateUiNode(list.GetNode(), "Item " + std::to_string(i));
        item.SetAnchors(Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f});
        item.SetPivot(Vec2{0.5f, 1.0f});
        item.SetSizeDelta(Vec2{0.0f, itemHeight});
        // Offsets run down from the list's top: at height 60, item 2 sits at -120.
        item.SetAnchoredPosition(Vec2{0.0f, -itemHeight * static_cast<float>(i)});
        auto& background = item.GetNode().AddComponent<Image>();
        background.SetColor(static_cast<int>(i) == _value ? Color{0.85f, 0.9f, 1.0f, 1.0f} : colors::kClear);
        const int index = static_cast<int>(i);
        // Hiding first means change listeners find IsExpanded() already false.
        item.GetNode().AddComponent<Button>().OnClick().Add([this, index] {
            Hide();
            SetValue(index);
        });
        RectTransform& text = CreateUiNode(item.GetNode(), "Text");
        text.Stretch();
        text.SetSizeDelta(Vec2{-itemHeight * 0.4f, 0.0f});
        auto& label = text.GetNode().AddComponent<TextLabel>();
        label.SetText(_options[i]);
        label.SetRichText(false);
        label.SetAlignment(TextAnchor::MiddleLeft);
        label.SetColor(caption ? caption->GetColor() : colors::kBlack);
        label.SetFontSize(caption ? caption->FontSize() : itemHeight * 0.5f);
    }
}

void Dropdown::Hide() {
    if (Node* n = _list.Get()) Destroy(n);
    if (Node* n = _blocker.Get()) Destroy(n);
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The blocker normally sits under the root canvas rather than this node, so without this it
    // would outlast the disabled control and go on catching presses.
    Hide();
}

} // namespace encore
