// The engine's raw pointer input for one frame: the left mouse button and position, and the
// touching fingers with their phases and per-frame movement. Backends (the SDL window, a
// script, a bot) feed events through the injector calls at any time; the frame's state is
// built from them at the start of each frame (FramePhase::Input) and stays fixed until the next.
// Positions are screen pixels with the origin at the lower-left corner.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

/// Phase of a finger in the current frame (values match the game's touch phases 0..4).
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;               ///< backend's id, stable for the finger's whole press
    Vec2 position{0.0f};            ///< screen pixels, lower-left origin
    Vec2 deltaPosition{0.0f};       ///< movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

/// The editing keys a text field listens to.
enum class RawKey : std::uint8_t { Backspace, Enter, Escape };

/// One keyboard input of a frame: typed text (UTF-8) or an editing key, in the order they came.
struct TypedInput {
    std::string text;            ///< the typed text; empty for a key
    RawKey key = RawKey::Enter;  ///< the key, when `text` is empty
};

class RawInput final : public Service {
public:
    explicit RawInput(Runtime& runtime);
    ~RawInput() override;

    // --- the frame's state (read by the game) ----------------------------------------------------
    /// Left button held during this frame (including the frame it went down).
    bool MouseButton() const { return _mouseHeld; }
    /// Left button went down since the previous frame.
    bool MouseButtonDown() const { return _mouseDown; }
    /// Left button went up since the previous frame.
    bool MouseButtonUp() const { return _mouseUp; }
    /// Pointer position, screen pixels (lower-left origin): the mouse, or the first finger while
    /// one touches the screen.
    Vec2 MousePosition() const { return _mousePosition; }
    /// Fingers of this frame, oldest press first (touch 0 is the first finger down).
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }
    /// True when a touch screen has reported fingers (phone backends, touch scripts).
    bool TouchSupported() const { return _touchSeen; }
    /// Size of the screen the positions refer to, pixels.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }

    /// Text typed and editing keys pressed since the previous frame, in order.
    const std::vector<TypedInput>& Typed() const { return _typed; }

    // --- injector (backends, scripts, bots) --------------------------------------------------------
    void InjectMouseMove(Vec2 position);
    void InjectMouseButton(bool down, Vec2 position);
    void InjectTouchDown(int fingerId, Vec2 position);
    void InjectTouchMove(int fingerId, Vec2 position);
    void InjectTouchUp(int fingerId, Vec2 position);
    /// The system took the finger away (a call, a gesture): the press ends without a release.
    void InjectTouchCancel(int fingerId);
    /// Typed text, UTF-8 (empty text is ignored).
    void InjectText(std::string_view utf8);
    void InjectKey(RawKey key);
    /// Builds this frame's state from the events received since the previous frame. The runtime
    /// calls it in FramePhase::Input; tests may call it directly.
    void BeginFrame();

private:
    enum class EventKind : std::uint8_t { MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel };
    struct Event {
        EventKind kind;
        int fingerId;
        Vec2 position;
    };
    struct Finger {
        int fingerId;
        Vec2 position;
        Vec2 framePosition; ///< position reported in the previous frame
        bool began;         ///< went down since the previous frame
        bool released;      ///< lifted or cancelled (reported on the first frame after Began)
        bool canceled;
        bool endReported;   ///< Ended/Canceled has been shown: removed next frame
    };
    Finger* FindFinger(int fingerId);

    Runtime& _runtime;
    int _hook = 0;
    std::vector<Event> _queue;
    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    std::vector<TypedInput> _pendingTyped, _typed;
    Vec2 _mousePosition{0.0f};
    Vec2 _screenSize{540.0f, 960.0f};
    bool _mouseHeld = false, _mouseDown = false, _mouseUp = false;
    bool _pendingMouseUp = false; ///< a click that went down and up within one frame
    bool _touchSeen = false;
};

} // namespace encore
