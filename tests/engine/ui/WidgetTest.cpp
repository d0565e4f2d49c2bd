// Controls: slider, drop-down, toggle, text input, scroll-snap list.
#include "UiFixture.h"

#include "engine/platform/RawInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnapList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

#include <cmath>

namespace encore::test {
namespace {

// The rows below form a chain, not independent cases: each expected value and event depends on
// what the previous row left in the slider, so reordering or inserting a row changes the rows
// after it.
TEST(SliderControl, ClampsAndFiresOnlyOnChange) {
    UiFixture f;
    RectTransform& r = f.Rect(*f.root, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 50});
    r.GetNode().AddComponent<Image>();
    auto& slider = r.GetNode().AddComponent<Slider>();
    slider.SetRange(0.0f, 10.0f);
    std::vector<float> heard;
    slider.OnValueChanged().Add([&](float v) { heard.push_back(v); });

    // One call to SetValue: the number passed in, the value the slider must hold afterwards, and
    // whether the listener must hear it.
    struct Step {
        float set;
        float value;
        bool fires;
    };
    // An event depends on the clamped value, not on the number passed in. After -3 has clamped to
    // 0, setting -1 clamps to 0 again and stays silent. NaN leaves the 10 in place without an
    // event, while minus infinity clamps like an ordinary low number and fires because 10 becomes
    // 0.
    const Step steps[] = {
        {5.0f, 5.0f, true},    {5.0f, 5.0f, false},  {-3.0f, 0.0f, true},  {-1.0f, 0.0f, false},
        {12.0f, 10.0f, true},  {99.0f, 10.0f, false}, {NAN, 10.0f, false},  {-INFINITY, 0.0f, true},
    };
    for (const Step& s : steps) {
        // Counting from here checks the events of this one step, whatever earlier steps have
        // already added.
        const std::size_t before = heard.size();
        slider.SetValue(s.set);
        SCOPED_TRACE(testing::Message() << "set " << s.set);
        EXPECT_EQ(slider.Value(), s.value);
        EXPECT_EQ(heard.size(), before + (s.fires ? 1u : 0u));
    }
    slider.SetValueWithoutNotify(7.0f);
    EXPECT_EQ(slider.Value(), 7.0f);
    // Narrowing the range clamps the value and says so.
    const std::size_t before = heard.size();
    // The 7 set just before lies above the new maximum, so it drops to 4, and that counts as a
    // change although SetValue was not called.
    slider.SetRange(0.0f, 4.0f);
    EXPECT_EQ(slider.Value(), 4.0f);
    EXPECT_EQ(heard.size(), before + 1);
    slider.SetRange(8.0f, 2.0f); // the wrong way round is taken as 2..8
    EXPECT_EQ(slider.MinValue(), 2.0f);
    EXPECT_EQ(slider.MaxValue(), 8.0f);
    // 4 lies inside 2..8, so reordering the bounds leaves the value alone.
    EXPECT_EQ(slider.Value(), 4.0f);
    slider.SetWholeNumbers(true);
    // Whole-number mode rounds to the nearest integer rather than cutting off the fraction: 5.6
    // becomes 6, not 5.
    slider.SetValue(5.6f);
    EXPECT_EQ(slider.Value(), 6.0f);
}

TEST(SliderControl, PressAndDragSetTheValueFromThePointer) {
    UiFixture f;
    RectTransform& r = f.Rect(*f.root, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 50});
    r.GetNode().AddComponent<Image>();
    auto& slider = r.GetNode().AddComponent<Slider>();
    RectTransform& fill = CreateUiNode(r.GetNode(), "Fill");
    // Anchors at the parent's corners with a zero size delta make the fill's size come from its
    // anchor span alone, so it can follow the slider's value.
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    slider.SetFillRect(&fill);
    int changes = 0;
    slider.OnValueChanged().Add([&](float) { ++changes; });
    // The value is the pointer's distance from the left edge divided by the width: (290 - 40) /
    // 1000 = 0.25 on the 0..1 range in use here.
    f.Press({40 + 250, 960}); // the slider spans x 40..1040
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-4f);
    f.Move({40 + 900, 960});
    EXPECT_NEAR(slider.Value(), 0.9f, 1e-4f);
    // The drag goes on after the pointer has left the slider and even the 1080-wide screen; the
    // result clamps to 1.
    f.Move({2000, 960});
    EXPECT_EQ(slider.Value(), 1.0f);
    f.Move({2100, 960}); // already at the maximum: no event
    f.Release({2100, 960});
    // The three are the press at 0.25, the move to 0.9 and the move to 1.0. The count is taken
    // before the SetValue below, which would add another.
    EXPECT_EQ(changes, 3);
    slider.SetValue(0.5f);
    // The fill's rectangle is read after a layout pass so that it reflects the new value: half of
    // 1000 is 500 wide, starting at the slider's left edge, x 40.
    f.ui.Layout();
    ExpectRect(fill.RootRect(), {40, 935, 500, 50});
}

// Drop-down of 400 x 100 in the middle of the canvas with a caption label and three options. The
// listener captures this, so the fixture must stay where it was built; a copy would still report
// into the original's list.
struct DropdownFixture : UiFixture {
    Dropdown* dropdown;
    TextLabel* caption;
    std::vector<int> heard;
    DropdownFixture() {
        RectTransform& r = Rect(*root, "Quality", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
        r.GetNode().AddComponent<Image>();
        dropdown = &r.GetNode().AddComponent<Dropdown>();
        RectTransform& label = CreateUiNode(r.GetNode(), "Label");
        label.Stretch();
        caption = &label.GetNode().AddComponent<TextLabel>();
        dropdown->SetCaption(caption);
        dropdown->SetOptions({"Low", "Medium", "High"});
        dropdown->OnValueChanged().Add([this](int v) { heard.push_back(v); });
    }
    // Item i of the open list lies under the drop-down (which spans y 910..1010).
    Vec2 ItemPoint(int i) const { return {540, 910 - 50 - 100.0f * i}; }
};

TEST(DropdownControl, SelectingWithoutNotifyFiresNothing) {
    DropdownFixture f;
    // Setting the value silently still updates the caption, so the visible text and Value() agree
    // even when no listener is told.
    f.dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(f.dropdown->Value(), 2);
    EXPECT_EQ(f.caption->Text(), "High");
    f.dropdown->SetValue(2); // no change
    // With three options the highest index is 2, so 7 ends up as the value already held.
    f.dropdown->SetValueWithoutNotify(7); // clamped
    EXPECT_EQ(f.dropdown->Value(), 2);
    EXPECT_TRUE(f.heard.empty());
    f.dropdown->SetValue(0);
    EXPECT_EQ(f.heard, std::vector<int>{0});
    // Index 0 is still valid in the shorter list, so replacing the options refreshes the caption
    // without raising an event.
    f.dropdown->SetOptions({"Only"});
    EXPECT_EQ(f.caption->Text(), "Only");
    EXPECT_EQ(f.heard, std::vector<int>{0});
}

TEST(DropdownControl, ChoosingFromTheOpenListFiresOnce) {
    DropdownFixture f;
    f.Tap({540, 960});
    ASSERT_TRUE(f.dropdown->IsExpanded());
    // Item 1 is aimed at y = 910 - 50 - 100 = 760, the middle of the second 100-unit row below the
    // control.
    f.Tap(f.ItemPoint(1));
    EXPECT_FALSE(f.dropdown->IsExpanded());
    EXPECT_EQ(f.dropdown->Value(), 1);
    EXPECT_EQ(f.caption->Text(), "Medium");
    EXPECT_EQ(f.heard, std::vector<int>{1});
    f.t.Frames(1);
    // Choosing the option already chosen changes nothing; pressing outside just closes.
    f.Tap({540, 960});
    f.Tap(f.ItemPoint(1));
    f.Tap({540, 960});
    // This point is outside both the control, which spans x 340..740, and the list hanging below
    // it, so the tap dismisses the list without choosing anything.
    f.Tap({100, 1800});
    EXPECT_FALSE(f.dropdown->IsExpanded());
    EXPECT_EQ(f.heard, std::vector<int>{1});
}

TEST(ToggleControl, ClickFlipsAndTheCheckFollows) {
    UiFixture f;
    RectTransform& r = f.Rect(*f.root, "Haptics", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    r.GetNode().AddComponent<Image>();
    auto& toggle = r.GetNode().AddComponent<Toggle>();
    Node& check = CreateUiNode(r.GetNode(), "Check").GetNode();
    toggle.SetCheckNode(&check);
    // Handing over the check node brings it into line with the toggle at once: the toggle starts
    // off, so the node is already inactive before any click.
    EXPECT_FALSE(check.ActiveSelf());
    std::vector<bool> heard;
    toggle.OnValueChanged().Add([&](bool v) { heard.push_back(v); });
    f.Tap({540, 960});
    f.Tap({540, 960});
    toggle.SetIsOnWithoutNotify(true);
    // Two taps give on, then off. The silent switch back on is missing from the list, yet the
    // check node below must show it.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check.ActiveSelf());
}

struct InputFixture : UiFixture {
    TextInput* input;
    TextLabel* label;
    // What each finished edit reported, in order: the text, and a flag that is true when the edit
    // was cancelled.
    std::vector<std::pair<std::string, bool>> ended;
    InputFixture() {
        RectTransform& r = Rect(*root, "Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
        r.GetNode().AddComponent<Image>();
        input = &r.GetNode().AddComponent<TextInput>();
        RectTransform& l = CreateUiNode(r.GetNode(), "Text");
        l.Stretch();
        label = &l.GetNode().AddComponent<TextLabel>();
        input->SetTextLabel(label);
        input->OnEndEdit().Add([this](const std::string& t, bool c) { ended.emplace_back(t, c); });
    }
};

TEST(TextInputControl, TypesChecksAndEndsEdits) {
    InputFixture f;
    f.input->SetTextWithoutNotify("Ann");
    EXPECT_FALSE(f.ui.WantsTextInput());
    f.ui.TypeText("x"); // not focused: ignored
    f.Tap({540, 960});
    ASSERT_TRUE(f.ui.WantsTextInput());
    // The literal is split because a hex escape takes in as many hex digits as follow it, and b is
    // one; unsplit, it would be read as part of the escape.
    f.ui.TypeText("a\x01" "b");      // control characters are dropped
    // The second byte is a plain opening bracket, valid by itself, but it is dropped together with
    // the broken lead byte before it.
    f.ui.TypeText("\xC3\x28");       // malformed UTF-8 is refused whole
    f.ui.TypeText("\xC3\xA9");       // é
    EXPECT_EQ(f.input->Text(), "Annab\xC3\xA9");
    // While the field has focus, the label shows a caret after the text; the bar is not part of
    // Text().
    EXPECT_EQ(f.label->Text(), "Annab\xC3\xA9|");
    f.ui.PressKey(UiKey::Backspace); // removes the whole é
    EXPECT_EQ(f.input->Text(), "Annab");
    f.ui.PressKey(UiKey::Enter);
    EXPECT_FALSE(f.ui.WantsTextInput());
    // Escape puts back the text the edit started with and reports the cancel.
    f.Tap({540, 960});
    f.ui.TypeText("zzz");
    f.ui.PressKey(UiKey::Escape);
    EXPECT_EQ(f.input->Text(), "Annab");
    // Pressing elsewhere ends the edit normally.
    f.Tap({540, 960});
    f.ui.TypeText("!");
    // The point is far outside the field, which spans x 240..840 and y 910..1010.
    f.Tap({10, 10});
    using E = std::vector<std::pair<std::string, bool>>;
    // One entry per edit: Enter, Escape, then the press elsewhere. The cancelled edit reports the
    // restored text, not the discarded "Annabzzz". The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(f.ended, (E{{"Annab", false}, {"Annab", true}, {"Annab!", false}}));
}

TEST(TextInputControl, TypingFromThePlatformReachesTheFocusedFieldInOrder) {
    InputFixture f;
    f.ui.UsePlatformKeyboard();
    RawInput& raw = f.t.runtime.GetService<RawInput>();
    // Had this been kept until the field gained focus, the text checked below would begin with a
    // 7.
    raw.InjectText("7"); // nothing focused yet: dropped
    f.t.Frames(1);
    f.Tap({540, 960});
    ASSERT_TRUE(f.ui.WantsTextInput());
    // One frame's keyboard: typed text and editing keys keep their order.
    raw.InjectText("12");
    raw.InjectKey(RawKey::Backspace);
    raw.InjectText("3");
    f.t.Frames(1);
    // In order, the field goes 12, 1, 13. Handling all text before the keys would give 123 and
    // then 12.
    EXPECT_EQ(f.input->Text(), "13");
    f.t.Frames(1); // a frame without typing repeats nothing
    EXPECT_EQ(f.input->Text(), "13");
    raw.InjectText("4");
    raw.InjectKey(RawKey::Enter);
    f.t.Frames(1);
    EXPECT_FALSE(f.ui.WantsTextInput());
    using E = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(f.ended, (E{{"134", false}}));
    f.Tap({540, 960});
    raw.InjectText("9");
    raw.InjectKey(RawKey::Escape);
    f.t.Frames(1);
    // Escape undoes the 9 typed earlier in the same frame and returns to the text this second edit
    // began with.
    EXPECT_EQ(f.input->Text(), "134");
}

TEST(TextInputControl, CharacterLimitCountsCodePoints) {
    InputFixture f;
    f.input->SetCharacterLimit(3);
    f.input->Focus();
    f.ui.TypeText("\xC3\xA9\xC3\xA9");
    f.ui.TypeText("abc");
    // The two accented letters take four bytes but count as two, leaving room for one more
    // character: "abc" is cut to "a" instead of being refused whole.
    EXPECT_EQ(f.input->Text(), "\xC3\xA9\xC3\xA9" "a");
    f.input->SetText("longer");
    // The limit also applies to text set from code, which is cut at the end.
    EXPECT_EQ(f.input->Text(), "lon");
}

TEST(TextInputControl, SwitchedOffMidEditJustLosesFocus) {
    InputFixture f;
    f.input->Focus();
    f.ui.TypeText("abc");
    f.input->GetNode().SetActive(false);
    EXPECT_FALSE(f.ui.WantsTextInput());
    // Losing focus this way is neither a confirmed nor a cancelled edit, so OnEndEdit stays silent
    // and the typed text is kept.
    EXPECT_TRUE(f.ended.empty());
    EXPECT_EQ(f.input->Text(), "abc");
    f.input->GetNode().SetActive(true);
    f.ui.TypeText("d"); // no longer focused
    EXPECT_EQ(f.input->Text(), "abc");
}

// Four pages in a list stretched over the whole 1080 x 1920 canvas, so one page is 1080 units
// wide. The listener is added after the pages, so it records page changes from the tests alone.
struct SnapFixture : UiFixture {
    ScrollSnapList* list;
    std::vector<int> pages;
    SnapFixture() {
        RectTransform& r = Rect(*root, "Pages", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        r.GetNode().AddComponent<Image>().SetColor(colors::kClear);
        list = &r.GetNode().AddComponent<ScrollSnapList>();
        for (int i = 0; i < 4; ++i) list->AddPage("Page " + std::to_string(i));
        list->OnPageChanged().Add([this](int p) { pages.push_back(p); });
        ui.Layout();
    }
    // Presses at the screen's centre, moves in four equal steps and releases at the end point. A
    // negative dx pulls the content left, towards higher page numbers. No frames run in between,
    // so the outcome rests on distance rather than speed over time.
    void Drag(float dx) {
        Press({540, 960});
        for (int i = 1; i <= 4; ++i) Move({540 + dx * i / 4.0f, 960});
        Release({540 + dx, 960});
    }
};

TEST(ScrollSnap, DragsSnapOnePageAtATime) {
    SnapFixture f;
    f.Drag(-1080 * 0.3f); // a third of a page to the left: next page
    EXPECT_EQ(f.list->CurrentPage(), 1);
    // CurrentPage changes as soon as the drag is released, while Position gets a second to settle
    // on the page.
    f.t.Seconds(1.0);
    EXPECT_FLOAT_EQ(f.list->Position(), 1.0f);
    f.Drag(-1080 * 2.5f); // a long swipe still moves one page only
    EXPECT_EQ(f.list->CurrentPage(), 2);
    f.Drag(1080 * 0.1f); // too short: back to where it was
    EXPECT_EQ(f.list->CurrentPage(), 2);
    f.Drag(1080 * 0.5f);
    EXPECT_EQ(f.list->CurrentPage(), 1);
    // The drag that was too short leaves no entry, since the page it returned to was already
    // current.
    EXPECT_EQ(f.pages, (std::vector<int>{1, 2, 1}));
    f.t.Seconds(1.0);
    f.ui.Layout();
    // The shown page fills the list.
    ExpectRect(f.list->Page(1)->GetComponent<RectTransform>()->RootRect(), {0, 0, 1080, 1920}, 0.5f);
}

TEST(ScrollSnap, PagesComeAtTheBackAndGoFromTheFront) {
    SnapFixture f;
    f.list->GoToPage(9, false); // clamped to the last page
    EXPECT_EQ(f.list->CurrentPage(), 3);
    Node* shown = f.list->Page(3);
    f.list->RemovePageAtFront();
    EXPECT_EQ(f.list->PageCount(), 3);
    // Removing the front page shifts the remaining indices down by one, so the current index must
    // drop from 3 to 2 for the view to stay on the same node.
    EXPECT_EQ(f.list->Page(2), shown); // the same page stays in view
    EXPECT_EQ(f.list->CurrentPage(), 2);
    Node& added = f.list->AddPage("Extra");
    EXPECT_EQ(f.list->Page(3), &added);
    // Removing every page leaves an empty list that still answers.
    for (int i = 0; i < 4; ++i) f.list->RemovePageAtFront();
    EXPECT_EQ(f.list->PageCount(), 0);
    // With no pages there is nothing to move to, and the index stays at 0 rather than advancing or
    // going negative.
    f.list->NextPage();
    EXPECT_EQ(f.list->CurrentPage(), 0);
    // PageCount drops immediately, but the child nodes are checked only after two frames have run.
    f.t.Frames(2);
    EXPECT_EQ(f.list->Content()->ChildCount(), 0u);
}

} // namespace
} // namespace encore::test
