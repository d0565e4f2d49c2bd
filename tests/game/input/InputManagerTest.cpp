// The input manager's press sequences in mouse mode (desktop) and touch mode (phones), fed with
// synthetic raw input, and its test of presses that begin over the user interface.
#include "engine/platform/RawInput.h"
#include "engine/scene/BuildInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InGameEvents.h"
#include "game/input/InputManager.h"
#include "game/input/SATouchInfo.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace encore {
namespace {

struct InputListener : IEventSubscribable<InputEventType> {
    std::vector<InputEventType> events;
    std::vector<bool> pressedOnGuiAtBegin; ///< InputManager::PressedOnGui() seen by BeginTouch
    void OnTriggerEvent(InputEventType e) override {
        events.push_back(e);
        if (e == InputEventType::BeginTouch) pressedOnGuiAtBegin.push_back(InputManager::Instance()->PressedOnGui());
    }
};

// A headless runtime with the input manager on its own node, on the given platform.
struct InputFixture {
    test::TestRuntime t;
    RawInput& raw;
    InputManager* input;
    InputListener listener;

    explicit InputFixture(PlatformKind platform) : raw(t.runtime.GetService<RawInput>()) {
        // Before the runtime's pointer service first decides the platform.
        BuildInfo::OverridePlatform(platform);
        input = &t.scene().CreateNode("InputManager").AddComponent<InputManager>();
        InGameEvents::Subscribe(&listener);
    }
    ~InputFixture() {
        InGameEvents::Dispose(&listener);
        BuildInfo::OverridePlatform(PlatformKind::Desktop);
    }

    // A 200 x 200 pixel button-like image in the middle of a 1080 x 1920 screen.
    void AddCentreImage() {
        UiSystem& ui = t.runtime.GetService<UiSystem>();
        ui.Screen().SetSize({1080.0f, 1920.0f});
        Node& root = t.scene().CreateNode("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        Node& child = t.scene().CreateNode("Button");
        child.SetParent(&root);
        auto& rect = child.AddComponent<RectTransform>();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta({200.0f, 200.0f});
        child.AddComponent<Image>();
    }

    struct Frame {
        SATouchPhase phase;
        bool pressed;
        bool exceptGui;
        Vec2 delta;
    };
    void ExpectFrame(const Frame& f, int index) {
        SCOPED_TRACE(testing::Message() << "frame " << index);
        t.Frames(1);
        EXPECT_EQ(input->TouchPhase(), f.phase);
        EXPECT_EQ(input->IsPressed(), f.pressed);
        EXPECT_EQ(input->PressedExceptGui(), f.exceptGui);
        EXPECT_EQ(input->DeltaPosition(), Vec3(f.delta, 0.0f));
    }
};

using Phase = SATouchPhase;

TEST(InputManager, MouseModeHeldButtonIsMovedEveryFrameWithItsDelta) {
    InputFixture f(PlatformKind::Desktop);
    ASSERT_TRUE(SATouchInfo::IsMouseMode());
    f.ExpectFrame({Phase::None, false, false, {0, 0}}, 0);
    // The button goes down: Began, pressed, no delta yet (the position is remembered).
    f.raw.InjectMouseButton(true, {100, 300});
    f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 1);
    // Dragged 30 px right and 5 px down.
    f.raw.InjectMouseMove({130, 295});
    f.ExpectFrame({Phase::Moved, true, true, {30, -5}}, 2);
    // Held still: still Moved, with a zero delta.
    f.ExpectFrame({Phase::Moved, true, true, {0, 0}}, 3);
    // Released: Ended, the state clears and EndTouch is raised.
    f.raw.InjectMouseButton(false, {130, 295});
    f.ExpectFrame({Phase::Ended, false, false, {0, 0}}, 4);
    f.ExpectFrame({Phase::None, false, false, {0, 0}}, 5);
    EXPECT_EQ(f.listener.events, (std::vector{InputEventType::BeginTouch, InputEventType::EndTouch}));
}

TEST(InputManager, TouchModeTracksTouchZeroOnlyAndKeepsTheLastMoveWhileStationary) {
    InputFixture f(PlatformKind::Android);
    ASSERT_FALSE(SATouchInfo::IsMouseMode());
    f.raw.InjectTouchDown(7, {10, 10});
    f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 1);
    f.raw.InjectTouchMove(7, {25, 12});
    f.ExpectFrame({Phase::Moved, true, true, {15, 2}}, 2);
    // Not moving: Stationary keeps the values of the last Moved frame.
    f.ExpectFrame({Phase::Stationary, true, true, {15, 2}}, 3);
    // A second finger is ignored, moving or not.
    f.raw.InjectTouchDown(8, {500, 500});
    f.ExpectFrame({Phase::Stationary, true, true, {15, 2}}, 4);
    f.raw.InjectTouchMove(8, {600, 500});
    f.ExpectFrame({Phase::Stationary, true, true, {15, 2}}, 5);
    // The system cancels touch 0: the state clears like an end, but no EndTouch.
    f.raw.InjectTouchCancel(7);
    f.ExpectFrame({Phase::Canceled, false, false, {0, 0}}, 6);
    EXPECT_EQ(f.listener.events, (std::vector{InputEventType::BeginTouch}));
    // The runtime decided its platform once: a later change does not switch it to mouse mode.
    BuildInfo::OverridePlatform(PlatformKind::Desktop);
    EXPECT_FALSE(SATouchInfo::IsMouseMode());
}

TEST(InputManager, MouseModeFollowsAFingerWhileOneIsDown) {
    // A touch screen on a desktop, or a phone's browser: the finger steers like on a phone, and
    // the mouse leads again once it is lifted.
    InputFixture f(PlatformKind::Desktop);
    ASSERT_TRUE(SATouchInfo::IsMouseMode());
    f.raw.InjectTouchDown(3, {200, 400});
    f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 1);
    EXPECT_EQ(SATouchInfo::GetPosition(), Vec2(200, 400));
    f.raw.InjectTouchMove(3, {240, 390});
    f.ExpectFrame({Phase::Moved, true, true, {40, -10}}, 2);
    f.raw.InjectTouchUp(3, {240, 390});
    f.ExpectFrame({Phase::Ended, false, false, {0, 0}}, 3);
    f.ExpectFrame({Phase::None, false, false, {0, 0}}, 4);
    f.raw.InjectMouseButton(true, {10, 20});
    f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 5);
    EXPECT_EQ(f.listener.events, (std::vector{InputEventType::BeginTouch, InputEventType::EndTouch,
                                              InputEventType::BeginTouch}));
}

TEST(InputManager, TouchModeEndRaisesEndTouch) {
    InputFixture f(PlatformKind::IPhone);
    f.raw.InjectTouchDown(1, {10, 10});
    f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 1);
    f.raw.InjectTouchUp(1, {40, 10});
    f.ExpectFrame({Phase::Ended, false, false, {0, 0}}, 2);
    f.ExpectFrame({Phase::None, false, false, {0, 0}}, 3);
    EXPECT_EQ(f.listener.events, (std::vector{InputEventType::BeginTouch, InputEventType::EndTouch}));
}

TEST(InputManager, PressBegunOnTheInterfaceNeverCountsForGameplay) {
    for (PlatformKind platform : {PlatformKind::Desktop, PlatformKind::Android}) {
        SCOPED_TRACE(platform == PlatformKind::Desktop ? "mouse" : "touch");
        InputFixture f(platform);
        f.AddCentreImage();
        auto down = [&](Vec2 p) {
            if (platform == PlatformKind::Desktop) f.raw.InjectMouseButton(true, p);
            else f.raw.InjectTouchDown(1, p);
        };
        auto move = [&](Vec2 p) {
            if (platform == PlatformKind::Desktop) f.raw.InjectMouseMove(p);
            else f.raw.InjectTouchMove(1, p);
        };
        auto up = [&](Vec2 p) {
            if (platform == PlatformKind::Desktop) f.raw.InjectMouseButton(false, p);
            else f.raw.InjectTouchUp(1, p);
        };
        // A press on the image: pressed on the interface for the whole press, even off it.
        down({540, 960});
        f.ExpectFrame({Phase::Began, true, false, {0, 0}}, 1);
        EXPECT_TRUE(f.input->PressedOnGui());
        move({100, 100});
        f.ExpectFrame({Phase::Moved, true, false, {-440, -860}}, 2);
        up({100, 100});
        f.ExpectFrame({Phase::Ended, false, false, {0, 0}}, 3);
        // PressedOnGui keeps its value until the next press begins...
        EXPECT_TRUE(f.input->PressedOnGui());
        // ...and BeginTouch listeners of that next press still see it.
        down({100, 100});
        f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 4);
        EXPECT_FALSE(f.input->PressedOnGui());
        EXPECT_EQ(f.listener.pressedOnGuiAtBegin, (std::vector{false, true}));
    }
}

TEST(InputManager, NoInterfaceSystemMeansNotOverTheInterface) {
    InputFixture f(PlatformKind::Desktop);
    ASSERT_EQ(f.t.runtime.FindService<UiSystem>(), nullptr);
    EXPECT_FALSE(InputManager::IsPointerOverUI());
    f.raw.InjectMouseButton(true, {540, 960});
    f.ExpectFrame({Phase::Began, true, true, {0, 0}}, 1);
}

} // namespace
} // namespace encore
