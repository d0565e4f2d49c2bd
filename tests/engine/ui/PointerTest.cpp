// Hit tests and pointer routing: group faders, canvases, active flags, draw order, clicks,
// drags.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/platform/RawInput.h"
#include "engine/ui/ScrollSnapList.h"

namespace encore::test {
namespace {

struct WindowNodes {
    Node* node;
    GroupFader* fader;
    Button* button;
    int clicks = 0;
};

// A full-screen window with a fader and a 200 x 200 button in its middle.
WindowNodes MakeWindow(UiFixture& f, const char* name) {
    RectTransform& w = CreateUiNode(*f.root, name);
    w.Stretch();
    WindowNodes out{&w.GetNode(), &w.GetNode().AddComponent<GroupFader>(), nullptr};
    RectTransform& b = f.Rect(w.GetNode(), "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    b.GetNode().AddComponent<Image>();
    out.button = &b.GetNode().AddComponent<Button>();
    return out;
}

const Vec2 kCentre{540, 960};

TEST(PointerHits, HiddenWindowStopsTakingTouchesAtOnce) {
    UiFixture f;
    WindowNodes w = MakeWindow(f, "Settings");
    int clicks = 0;
    w.button->OnClick().Add([&] { ++clicks; });
    EXPECT_TRUE(f.ui.IsPointerOverUI(kCentre));
    // Hiding: both switches go off before the alpha has moved at all.
    w.fader->SetInteractable(false);
    w.fader->SetBlocksPointerHits(false);
    EXPECT_EQ(w.fader->Alpha(), 1.0f);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
    f.Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    // Showing: the switches come on while the alpha is still 0; touches work at once.
    w.fader->SetAlpha(0.0f);
    w.fader->SetInteractable(true);
    w.fader->SetBlocksPointerHits(true);
    EXPECT_TRUE(f.ui.IsPointerOverUI(kCentre));
    f.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST(PointerHits, NonInteractableFaderStillCatchesButDoesNotClick) {
    UiFixture f;
    WindowNodes w = MakeWindow(f, "Home");
    int clicks = 0, downs = 0;
    w.button->OnClick().Add([&] { ++clicks; });
    w.button->OnDown().Add([&] { ++downs; });
    w.fader->SetInteractable(false);
    EXPECT_TRUE(f.ui.IsPointerOverUI(kCentre));
    f.Tap(kCentre);
    EXPECT_EQ(clicks + downs, 0);
}

TEST(PointerHits, NestedFadersMultiplyAndCombineSwitches) {
    UiFixture f;
    WindowNodes outer = MakeWindow(f, "Outer");
    auto& innerFader = outer.button->GetNode().AddComponent<GroupFader>();
    outer.fader->SetAlpha(0.5f);
    innerFader.SetAlpha(0.4f);
    f.ui.Layout();
    ASSERT_EQ(f.ui.Elements().size(), 1u);
    EXPECT_NEAR(f.ui.Elements()[0].alpha, 0.2f, 1e-6f);
    // The inner fader letting hits through is not enough when the outer one does not.
    outer.fader->SetBlocksPointerHits(false);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
    outer.fader->SetBlocksPointerHits(true);
    innerFader.SetBlocksPointerHits(false);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
    // A switched-off fader has no effect.
    innerFader.SetEnabled(false);
    EXPECT_TRUE(f.ui.IsPointerOverUI(kCentre));
}

TEST(PointerHits, CanvasSwitchAndActiveFlagsRemoveElements) {
    UiFixture f;
    WindowNodes w = MakeWindow(f, "Result");
    auto& canvas = w.node->AddComponent<Canvas>(); // the window's own nested canvas
    EXPECT_TRUE(f.ui.IsPointerOverUI(kCentre));
    canvas.SetEnabled(false);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
    f.ui.Layout();
    EXPECT_TRUE(f.ui.Elements().empty());
    canvas.SetEnabled(true);
    w.button->GetNode().SetActive(false);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
    w.button->GetNode().SetActive(true);
    w.button->GetNode().GetComponent<Image>()->SetBlocksPointerHits(false);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
}

TEST(PointerHits, TopmostInDrawOrderTakesThePress) {
    UiFixture f;
    WindowNodes first = MakeWindow(f, "First");
    WindowNodes second = MakeWindow(f, "Second"); // later sibling: drawn on top
    int a = 0, b = 0;
    first.button->OnClick().Add([&] { ++a; });
    second.button->OnClick().Add([&] { ++b; });
    f.Tap(kCentre);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // A nested canvas that sorts itself above the rest wins although it comes first.
    auto& c = first.node->AddComponent<Canvas>();
    c.SetOverrideSorting(true);
    c.SetSortOrder(10);
    f.Tap(kCentre);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(PointerHits, RootCanvasesSortByOrder) {
    UiFixture f;
    WindowNodes low = MakeWindow(f, "Low");
    Node& overlay = f.t.scene().CreateNode("Overlay");
    overlay.AddComponent<RectTransform>();
    overlay.AddComponent<Canvas>().SetSortOrder(-1); // created later but drawn below
    RectTransform& cover = CreateUiNode(overlay, "Cover");
    cover.Stretch();
    cover.GetNode().AddComponent<Image>();
    auto& coverButton = cover.GetNode().AddComponent<Button>();
    int lowClicks = 0, coverClicks = 0;
    low.button->OnClick().Add([&] { ++lowClicks; });
    coverButton.OnClick().Add([&] { ++coverClicks; });
    f.Tap(kCentre);
    EXPECT_EQ(lowClicks, 1);
    f.Tap({10, 10}); // outside the button only the overlay is there
    EXPECT_EQ(coverClicks, 1);
}

TEST(PointerRouting, ClickNeedsTheReleaseOverTheSameControl) {
    UiFixture f;
    WindowNodes w = MakeWindow(f, "W");
    std::vector<std::string> log;
    w.button->OnDown().Add([&] { log.push_back("down"); });
    w.button->OnUp().Add([&] { log.push_back("up"); });
    w.button->OnClick().Add([&] { log.push_back("click"); });
    f.Press(kCentre);
    EXPECT_TRUE(w.button->IsPressed());
    f.Release(kCentre);
    f.Press(kCentre);
    f.Move({10, 10});
    f.Release({10, 10}); // released outside: up without click
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
}

TEST(PointerRouting, ADragTakenByAScrollListIsNoClick) {
    UiFixture f;
    RectTransform& listRect = f.Rect(*f.root, "List", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& list = listRect.GetNode().AddComponent<ScrollSnapList>();
    Node& page = list.AddPage();
    list.AddPage();
    RectTransform& b = f.Rect(page, "Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    b.GetNode().AddComponent<Image>();
    int clicks = 0;
    b.GetNode().AddComponent<Button>().OnClick().Add([&] { ++clicks; });
    f.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    f.Press(kCentre);
    f.Move(kCentre + Vec2{-60, 0});
    f.Move(kCentre + Vec2{-120, 0});
    f.Release(kCentre + Vec2{-120, 0});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, PressHandlerDestroyedMidPressIsForgotten) {
    UiFixture f;
    WindowNodes w = MakeWindow(f, "W");
    int clicks = 0;
    w.button->OnClick().Add([&] { ++clicks; });
    f.Press(kCentre);
    Destroy(w.node);
    f.Release(kCentre); // must not touch the destroyed button
    EXPECT_EQ(clicks, 0);
    f.t.Frames(1);
    EXPECT_FALSE(f.ui.IsPointerOverUI(kCentre));
}

} // namespace
} // namespace encore::test

namespace encore::test {
namespace {

TEST(PointerRouting, PlatformRawInputDrivesClicksAndTouches) {
    UiFixture f;
    WindowNodes w = MakeWindow(f, "W");
    int clicks = 0;
    w.button->OnClick().Add([&] { ++clicks; });
    f.ui.UsePlatformPointer();
    auto& input = f.t.runtime.GetService<RawInput>();
    input.SetScreenSize({1080, 1920});
    // Mouse: down in one frame, up in the next.
    input.InjectMouseButton(true, kCentre);
    f.t.Frames(1);
    EXPECT_TRUE(w.button->IsPressed());
    input.InjectMouseButton(false, kCentre);
    f.t.Frames(1);
    EXPECT_EQ(clicks, 1);
    // A finger: a tap clicks; a finger lifted away from the button does not.
    input.InjectTouchDown(7, kCentre);
    f.t.Frames(1);
    input.InjectTouchUp(7, kCentre);
    f.t.Frames(2);
    EXPECT_EQ(clicks, 2);
    input.InjectTouchDown(8, kCentre);
    f.t.Frames(1);
    input.InjectTouchMove(8, {10, 10});
    f.t.Frames(1);
    input.InjectTouchUp(8, {10, 10});
    f.t.Frames(2);
    EXPECT_EQ(clicks, 2);
}

} // namespace
} // namespace encore::test
