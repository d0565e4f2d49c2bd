#include "engine/platform/RawInput.h"

#include <algorithm>

namespace encore {

RawInput::RawInput(Runtime& runtime) : _runtime(runtime) {
    _hook = _runtime.AddHook(FramePhase::Input, [this] { BeginFrame(); });
}

RawInput::~RawInput() { _runtime.RemoveHook(_hook); }

void RawInput::InjectMouseMove(Vec2 position) { _queue.push_back({EventKind::MouseMove, 0, position}); }

void RawInput::InjectMouseButton(bool down, Vec2 position) {
    _queue.push_back({down ? EventKind::MouseDown : EventKind::MouseUp, 0, position});
}

void RawInput::InjectTouchDown(int fingerId, Vec2 position) {
    _queue.push_back({EventKind::TouchDown, fingerId, position});
}

void RawInput::InjectTouchMove(int fingerId, Vec2 position) {
    _queue.push_back({EventKind::TouchMove, fingerId, position});
}

void RawInput::InjectTouchUp(int fingerId, Vec2 position) {
    _queue.push_back({EventKind::TouchUp, fingerId, position});
}

void RawInput::InjectTouchCancel(int fingerId) { _queue.push_back({EventKind::TouchCancel, fingerId, Vec2{0.0f}}); }

RawInput::Finger* RawInput::FindFinger(int fingerId) {
    for (Finger& f : _fingers) {
        if (f.fingerId == fingerId && !f.released) return &f;
    }
    return nullptr;
}

void RawInput::InjectText(std::string_view utf8) {
    if (!utf8.empty()) _pendingTyped.push_back(TypedInput{std::string(utf8), RawKey::Enter});
}

void RawInput::InjectKey(RawKey key) { _pendingTyped.push_back(TypedInput{std::string(), key}); }

void RawInput::BeginFrame() {
    // Keyboard input of the previous frame is this frame's; the lists swap to keep their room.
    _typed.clear();
    _typed.swap(_pendingTyped);
    // Fingers reported as ended or cancelled last frame are gone now.
    std::erase_if(_fingers, [](const Finger& f) { return f.endReported; });
    for (Finger& f : _fingers) {
        f.framePosition = f.position;
        f.began = false;
    }

    // A click that went down and up within the previous frame releases now, so no press is lost.
    _mouseDown = false;
    _mouseUp = false;
    if (_pendingMouseUp) {
        _pendingMouseUp = false;
        _mouseHeld = false;
        _mouseUp = true;
    }
    bool downThisFrame = false;
    for (const Event& e : _queue) {
        switch (e.kind) {
        case EventKind::MouseMove:
            _mousePosition = e.position;
            break;
        case EventKind::MouseDown:
            _mousePosition = e.position;
            if (!_mouseHeld) {
                _mouseHeld = true;
                _mouseDown = true;
                downThisFrame = true;
            }
            break;
        case EventKind::MouseUp:
            _mousePosition = e.position;
            if (_mouseHeld) {
                if (downThisFrame) {
                    _pendingMouseUp = true; // report the press this frame, the release next frame
                } else {
                    _mouseHeld = false;
                    _mouseUp = true;
                }
            }
            break;
        case EventKind::TouchDown:
            _touchSeen = true;
            if (Finger* f = FindFinger(e.fingerId)) {
                f->position = e.position; // a repeated down for a known finger is a move
            } else {
                _fingers.push_back({e.fingerId, e.position, e.position, true, false, false, false});
            }
            break;
        case EventKind::TouchMove:
            if (Finger* f = FindFinger(e.fingerId)) f->position = e.position;
            break;
        case EventKind::TouchUp:
            if (Finger* f = FindFinger(e.fingerId)) {
                f->position = e.position;
                f->released = true;
            }
            break;
        case EventKind::TouchCancel:
            if (Finger* f = FindFinger(e.fingerId)) {
                f->released = true;
                f->canceled = true;
            }
            break;
        }
    }
    _queue.clear();

    _touches.clear();
    for (Finger& f : _fingers) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        if (f.began) {
            // A finger always shows Began for one frame, even if it lifted within that frame;
            // its end is then reported on the next frame.
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vec2{0.0f};
        } else if (f.released) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = f.position - f.framePosition;
            f.endReported = true;
        } else {
            t.deltaPosition = f.position - f.framePosition;
            t.phase = (t.deltaPosition == Vec2{0.0f}) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        _touches.push_back(t);
    }
    // As on phones, the pointer position follows the first finger (UI hit tests read it).
    if (!_touches.empty()) _mousePosition = _touches.front().position;
}

} // namespace encore
