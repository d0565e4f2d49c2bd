// The one input manager of the process: turns the first touch (or the left mouse button off
// the phone platforms) into a small per-frame state that steering and the home window read, and
// raises InputEventType::BeginTouch / EndTouch. Lives in the launch scene and survives loads.
#pragma once

#include "engine/math/Math.h"
#include "game/core/SingletonComponent.h"
#include "game/input/SATouchPhase.h"

namespace encore {

class DataRegistry;

class InputManager final : public SingletonComponent<InputManager> {
public:
    /// Phase of the tracked press in this frame (None before any press).
    SATouchPhase TouchPhase() const { return _touchPhase; }
    /// A press is going on.
    bool IsPressed() const { return _isPressed; }
    /// The current (or last) press began over a user-interface element.
    bool PressedOnGui() const { return _pressedOnGui; }
    /// A press is going on that did not begin over the user interface (what gameplay reads).
    bool PressedExceptGui() const { return _isPressed && !_pressedOnGui; }
    /// Movement of the latest Moved frame, screen pixels, z = 0 (zero while nothing is pressed).
    Vec3 DeltaPosition() const { return _deltaPosition; }

    /// Whether the pointer is over any user-interface element; false while the runtime has no
    /// user-interface system.
    static bool IsPointerOverUI();

    static void Register(DataRegistry& registry);

protected:
    void OnUpdate() override;

private:
    SATouchPhase _touchPhase = SATouchPhase::None;
    bool _isPressed = false;
    bool _pressedOnGui = false;
    Vec3 _deltaPosition{0.0f};
};

} // namespace encore
