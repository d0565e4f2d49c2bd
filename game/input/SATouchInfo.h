// The pointer of one-finger play: the first touch on phone platforms, the left mouse button
// elsewhere unless a finger is down (a touch screen, a phone's browser), which then leads.
// Reads the engine's raw input of the current frame; a service of the live runtime, which keeps
// the platform decision and the remembered mouse position.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"
#include "game/input/SATouchPhase.h"

namespace encore {

class RawInput;

class SATouchInfo final : public Service {
public:
    /// Decides the platform from BuildInfo::Platform() (once, when the runtime first asks).
    explicit SATouchInfo(Runtime& runtime);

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

private:
    /// The live runtime's service, created on first use; nullptr outside a runtime.
    static SATouchInfo* Live();
    /// Whether this frame reads touch 0: always on phones, elsewhere while a finger is down.
    bool ReadsTouch() const;
    SATouchPhase Phase();

    RawInput& _input;
    /// Neither Android nor iOS: presses come from the mouse unless a finger is down.
    bool _mouseMode = true;
    /// Mouse mode: the mouse position at the previous delta reading, screen pixels.
    Vec3 _prebPosition{0.0f};
};

} // namespace encore
