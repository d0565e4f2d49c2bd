// The pointer of one-finger play: the first touch on phone platforms, the left mouse button
// elsewhere unless a finger is down (a touch screen, a phone's browser), which then leads.
// Reads the engine's raw input of the current frame (RawInput of the live runtime).
#pragma once

#include "engine/math/Math.h"
#include "game/input/SATouchPhase.h"

namespace encore {

class RawInput;

class SATouchInfo {
public:
    /// Phase of the press this frame. Mouse mode: Began on the frame the button went down (the
    /// mouse position is remembered), Moved while it is held (also without movement), Ended on
    /// the frame it was released, else None. Touch mode: the phase of touch 0, None without one.
    static SATouchPhase GetPhase();
    /// Movement, screen pixels, z = 0. Mouse mode: mouse position minus the remembered one (which
    /// then becomes the mouse position) while GetPhase() is not None, else zero. Touch mode: touch
    /// 0's movement since the previous frame, else zero.
    static Vec3 GetDeltaPosition();
    /// Where the pointer is, screen pixels (lower-left origin): the mouse, or touch 0 on phones.
    static Vec2 GetPosition();

    /// True when presses come from the mouse (neither Android nor iOS). Even then, a frame with
    /// a touch reads touch 0 as on a phone, so a touch screen or a phone's browser steers.
    static bool IsMouseMode();
    /// Decides the platform again from BuildInfo::Platform() and forgets the remembered mouse
    /// position (the decision is otherwise made once, on first use; tests switch platforms).
    static void Refresh();

private:
    static void DecideOnce();
    /// Whether this frame reads touch 0: always on phones, elsewhere while a finger is down.
    static bool ReadsTouch(const RawInput& input);

    static inline bool _decided = false;
    static inline bool _isAndroid = false;
    static inline bool _isIOS = false;
    static inline bool _isEditor = true;
    /// Mouse mode: the mouse position at the previous delta reading, screen pixels.
    static inline Vec3 _prebPosition{0.0f};
};

} // namespace encore
