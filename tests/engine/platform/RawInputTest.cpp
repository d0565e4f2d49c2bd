/*
 * Injects touch and mouse events into the input service of a test runtime and checks what it
 * reports one frame at a time. Injected events become visible when a frame is stepped, so the
 * tests inject first, then call Frames, then read. Phases, deltas and button edges describe the
 * latest frame, while a held button or resting finger carries over. The last test is separate and
 * checks the window's parsing of a size string.
 */
#include "engine/platform/RawInput.h"
#include "engine/platform/Window.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

struct Fixture {
    test::TestRuntime t;
    // Must stay declared after t: members are initialised in declaration order, and this reference
    // is taken from the runtime inside t.
    RawInput& input = t.runtime.GetService<RawInput>();
};

TEST(RawInput, TouchGoesThroughItsPhasesWithPerFrameMovement) {
    Fixture f;
    // Frame 1: the finger lands.
    f.input.InjectTouchDown(7, {100, 200});
    f.t.Frames(1);
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(f.input.GetTouch(0).deltaPosition, Vec2(0, 0));
    EXPECT_TRUE(f.input.TouchSupported());
    // Frame 2: two moves within the frame add up.
    f.input.InjectTouchMove(7, {110, 200});
    f.input.InjectTouchMove(7, {125, 195});
    f.t.Frames(1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from the position in the previous frame, not from the last event: 125 - 100 =
    // 25 and 195 - 200 = -5.
    EXPECT_EQ(f.input.GetTouch(0).deltaPosition, Vec2(25, -5));
    EXPECT_EQ(f.input.MousePosition(), Vec2(125, 195)); // the pointer follows the first finger
    // Frame 3: no event: the finger rests.
    f.t.Frames(1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(f.input.GetTouch(0).deltaPosition, Vec2(0, 0));
    // Frame 4: lifted after a last move.
    f.input.InjectTouchUp(7, {130, 195});
    f.t.Frames(1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Ended);
    // The release position counts as movement too: 130 - 125 = 5.
    EXPECT_EQ(f.input.GetTouch(0).deltaPosition, Vec2(5, 0));
    // Frame 5: gone.
    f.t.Frames(1);
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(RawInput, CancelledTouchEndsAsCanceled) {
    Fixture f;
    f.input.InjectTouchDown(1, {10, 10});
    f.t.Frames(1);
    f.input.InjectTouchCancel(1);
    f.t.Frames(1);
    // A cancelled finger is still listed for one frame, so that code polling once per frame can
    // see the phase. The ASSERT stops the test before GetTouch(0) if the list is empty.
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Canceled);
    f.t.Frames(1);
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(RawInput, TapWithinOneFrameStillShowsBeganThenEnded) {
    Fixture f;
    f.input.InjectTouchDown(3, {50, 60});
    // Press and release both arrive before any frame is stepped. The release has to wait for the
    // following frame, otherwise per-frame polling would miss the tap.
    f.input.InjectTouchUp(3, {50, 60});
    f.input.InjectMouseButton(true, {5, 6});
    f.input.InjectMouseButton(false, {5, 6});
    f.t.Frames(1);
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(f.input.MouseButtonDown());
    // Still held in this frame although the release was already injected.
    EXPECT_TRUE(f.input.MouseButton());
    EXPECT_FALSE(f.input.MouseButtonUp());
    f.t.Frames(1);
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(f.input.MouseButtonDown());
    EXPECT_FALSE(f.input.MouseButton());
    EXPECT_TRUE(f.input.MouseButtonUp());
    f.t.Frames(1);
    EXPECT_EQ(f.input.TouchCount(), 0);
    EXPECT_FALSE(f.input.MouseButtonUp());
}

TEST(RawInput, SecondFingerKeepsFirstAsTouchZero) {
    Fixture f;
    f.input.InjectTouchDown(1, {10, 10});
    f.t.Frames(1);
    f.input.InjectTouchDown(2, {300, 300});
    // The order of events within the frame does not decide the index: finger 2's event came first
    // here, but finger 1 landed earlier and stays touch 0.
    f.input.InjectTouchMove(1, {20, 10});
    f.t.Frames(1);
    ASSERT_EQ(f.input.TouchCount(), 2);
    EXPECT_EQ(f.input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(f.input.GetTouch(1).phase, TouchPhase::Began);
    // The first finger lifts: the second becomes touch 0 after the end frame.
    f.input.InjectTouchUp(1, {20, 10});
    // Two frames are needed: finger 1 is still listed as ended in the first and is gone in the
    // second. Finger 2 had no event in either, hence Stationary below.
    f.t.Frames(2);
    ASSERT_EQ(f.input.TouchCount(), 1);
    EXPECT_EQ(f.input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(RawInput, MouseButtonSequence) {
    Fixture f;
    struct Step {
        bool press, release;
        Vec2 move;
        bool held, down, up;
    };
    const Step steps[] = {
        {false, false, {1, 1}, false, false, false},
        {true, false, {2, 2}, true, true, false},
        {false, false, {3, 3}, true, false, false}, // held: no new edge
        {false, true, {4, 4}, false, false, true},
        {false, false, {5, 5}, false, false, false},
    };
    // The same input object runs through all rows, so each row depends on the state left by the
    // one before: the third expects a held button only because the second pressed it.
    for (const Step& s : steps) {
        f.input.InjectMouseMove(s.move);
        if (s.press) f.input.InjectMouseButton(true, s.move);
        if (s.release) f.input.InjectMouseButton(false, s.move);
        f.t.Frames(1);
        EXPECT_EQ(f.input.MousePosition(), s.move);
        EXPECT_EQ(f.input.MouseButton(), s.held);
        EXPECT_EQ(f.input.MouseButtonDown(), s.down);
        EXPECT_EQ(f.input.MouseButtonUp(), s.up);
    }
    // Mouse input alone creates no touch and does not turn touch support on, whereas the first
    // test expects support once a finger has landed.
    EXPECT_EQ(f.input.TouchCount(), 0);
    EXPECT_FALSE(f.input.TouchSupported());
}

TEST(RawInput, EventsForUnknownFingersAreIgnored) {
    Fixture f;
    f.input.InjectTouchMove(9, {1, 1});
    f.input.InjectTouchUp(9, {1, 1});
    f.input.InjectTouchCancel(9);
    f.t.Frames(1);
    EXPECT_EQ(f.input.TouchCount(), 0);
}

TEST(Window, ParsesSizeFlag) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // The whole text has to match, so a third part is refused. 10x10 and 99999x100 are well formed
    // but fall outside the accepted range.
    const Case cases[] = {{"540x960", true, 540, 960}, {"1080x1920", true, 1080, 1920}, {"540", false, 0, 0},
                          {"x960", false, 0, 0},      {"540x", false, 0, 0},          {"-5x10", false, 0, 0},
                          {"10x10", false, 0, 0},     {"540x960x2", false, 0, 0},     {"99999x100", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(Window::ParseSize(c.text, w, h), c.ok) << c.text;
        // Sizes are compared only after success, so the test does not fix what a failed parse
        // leaves in w and h.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

} // namespace
} // namespace encore
