// The window turns SDL events into raw input and application messages. Runs offscreen; skips
// when no GL context can be made.
#include "engine/platform/RawInput.h"
#include "engine/platform/Window.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace encore {
namespace {

// Writes each application message down as a word, so that a test can compare both the order and
// the number of messages in one go.
struct AppListener : Component {
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

// Gives each test its own small offscreen window and an empty SDL queue. Tests push SDL events,
// let the window pump them, and step a runtime frame where they need to read raw input.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 100;
        options.height = 200;
        options.offscreen = true;
        std::string error;
        window = Window::Create(options, &error);
        // Skipping in SetUp also keeps the test body from running, so the bodies can use window
        // without a null check.
        if (!window) GTEST_SKIP() << error;
        // Creating a window can queue events of its own. Pumping brings them into SDL's queue and
        // the flush then discards them; otherwise they would mix with the events a test pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL copies the event into its queue, so callers may change and reuse theirs at once. A
    // result of 1 means it was queued; 0 means filtered out and a negative value is an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    std::unique_ptr<Window> window;
};

TEST_F(WindowEvents, PortraitSizeAndPixelsFromTheLowerLeft) {
    EXPECT_EQ(window->WindowSize(), Vec2(100, 200));
    test::TestRuntime t;
    RawInput& input = t.runtime.GetService<RawInput>();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 30; // 30 points below the top edge
    Push(e);
    // Pumping only hands the event to the raw input; the frame stepped next makes it visible.
    window->PumpEvents(t.runtime, &input);
    t.Frames(1);
    // Mouse events come in window points, but raw input reports drawable pixels, and the two
    // differ on high-density displays.
    const Vec2 scale = window->DrawableSize() / window->WindowSize();
    EXPECT_TRUE(input.MouseButtonDown());
    // SDL measures y from the top, so it is flipped: at a scale of 1 this is (10, 200 - 30) = (10,
    // 170).
    EXPECT_EQ(input.MousePosition(), Vec2(10 * scale.x, window->DrawableSize().y - 30 * scale.y));
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 4;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Push(f);
    window->PumpEvents(t.runtime, &input);
    t.Frames(1);
    ASSERT_EQ(input.TouchCount(), 1);
    // SDL finger positions are fractions of the window, so no point scale applies, just the flip:
    // 1 - 0.25 = 0.75. A 100x200 drawable gives (50, 150).
    EXPECT_EQ(input.GetTouch(0).position, Vec2(0.5f, 0.75f) * window->DrawableSize());
    EXPECT_EQ(input.ScreenSize(), window->DrawableSize());
}

TEST_F(WindowEvents, TypedTextAndEditingKeysReachTheRawInputInOrder) {
    test::TestRuntime t;
    RawInput& input = t.runtime.GetService<RawInput>();
    // Builds an event the way SDL delivers typed text: UTF-8 in a fixed array, which SDL_strlcpy
    // fills without overrunning and always terminates.
    const auto text = [](const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, typed, sizeof(e.text.text));
        return e;
    };
    const auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    };
    Push(text("25"));
    Push(key(SDLK_BACKSPACE));
    Push(key(SDLK_a));        // a character key: its text comes as SDL_TEXTINPUT
    Push(text("\xC3\xA9")); // é
    Push(key(SDLK_RETURN));
    Push(key(SDLK_KP_ENTER));
    Push(key(SDLK_ESCAPE));
    window->PumpEvents(t.runtime, &input);
    EXPECT_TRUE(input.Typed().empty()) << "the frame's list is built when the frame starts";
    t.Frames(1);
    const std::vector<TypedInput>& typed = input.Typed();
    // Seven events went in and six come out, because the key press for the letter is dropped.
    // Keeping it would enter a letter twice when its text event follows.
    ASSERT_EQ(typed.size(), 6u);
    EXPECT_EQ(typed[0].text, "25");
    EXPECT_TRUE(typed[1].text.empty());
    EXPECT_EQ(typed[1].key, RawKey::Backspace);
    EXPECT_EQ(typed[2].text, "\xC3\xA9");
    // The main and the keypad Enter keys map to the same raw key.
    EXPECT_EQ(typed[3].key, RawKey::Enter);
    EXPECT_EQ(typed[4].key, RawKey::Enter);
    EXPECT_EQ(typed[5].key, RawKey::Escape);
    t.Frames(1);
    EXPECT_TRUE(input.Typed().empty()) << "each input is delivered in one frame only";
}

TEST_F(WindowEvents, PauseResumeQuitAndResizeAreDelivered) {
    test::TestRuntime t;
    AppListener& listener = t.scene().CreateNode("App").AddComponent<AppListener>();
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    Push(e); // a repeated notice does not pause twice
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    // Application messages need no raw input, so null is accepted here. The result stays true
    // until a quit is asked for.
    EXPECT_TRUE(window->PumpEvents(t.runtime, nullptr));
    Vec2 resized{0.0f};
    window->onResize = [&](Vec2 size) { resized = size; };
    SDL_Event r{};
    r.type = SDL_WINDOWEVENT;
    r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(r);
    EXPECT_TRUE(window->PumpEvents(t.runtime, nullptr));
    // The pushed event carries no size, as its data fields are zero, so the callback's value must
    // come from the window itself.
    EXPECT_EQ(resized, window->DrawableSize());
    e.type = SDL_QUIT;
    Push(e);
    EXPECT_FALSE(window->PumpEvents(t.runtime, nullptr));
    EXPECT_TRUE(window->QuitRequested());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// The page's notice that its tab was hidden and the window's own minimise both mean the
// background: whichever comes first pauses, the other adds nothing, and no frame is stepped
// until the application is back.
TEST_F(WindowEvents, BackgroundFromThePageAndFromTheWindowPausesOnce) {
    test::TestRuntime t;
    AppListener& listener = t.scene().CreateNode("App").AddComponent<AppListener>();
    window->SetInBackground(t.runtime, true);
    EXPECT_TRUE(window->Paused());
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(w);
    // Taken after the pause, as the baseline for both time checks below.
    const double gameTime = t.runtime.gameTime;
    // Returns true although paused: being in the background must not end the main loop.
    EXPECT_TRUE(window->RunFrame(t.runtime, nullptr));
    EXPECT_EQ(t.runtime.gameTime, gameTime) << "no game time passes in the background";
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(w);
    // The window's restore alone resumes, even though the page has not reported back yet. The
    // background is one shared state, not a count of sources.
    EXPECT_TRUE(window->PumpEvents(t.runtime, nullptr));
    EXPECT_FALSE(window->Paused());
    // Already in the foreground, so this sends no second resume.
    window->SetInBackground(t.runtime, false);
    EXPECT_TRUE(window->RunFrame(t.runtime, nullptr));
    EXPECT_GT(t.runtime.gameTime, gameTime);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"pause", "resume"}));
}

} // namespace
} // namespace encore
