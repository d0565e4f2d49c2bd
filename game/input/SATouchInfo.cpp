/*
 * Answers each query from the current raw input, choosing between touch 0 and the mouse. The
 * platform is decided once and cached, while the touch count is asked again on each call, so the
 * source can change from frame to frame. The remembered mouse position is shared: GetPhase sets it
 * when a press begins and GetDeltaPosition reads and advances it, so the phase must be polled
 * before the movement.
 */
#include "game/input/SATouchInfo.h"

#include "engine/platform/RawInput.h"
#include "engine/scene/BuildInfo.h"
#include "engine/scene/Runtime.h"

namespace encore {

namespace {

// The raw input of the live runtime (created on first use); nullptr outside a runtime.
RawInput* Input() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->GetService<RawInput>() : nullptr;
}

} // namespace

void SATouchInfo::DecideOnce() {
    if (_decided) return;
    _decided = true;
    const PlatformKind platform = BuildInfo::Platform();
    _isAndroid = platform == PlatformKind::Android;
    _isIOS = platform == PlatformKind::IPhone;
    // True on every platform other than the two phones, not just in an editor.
    _isEditor = !_isAndroid && !_isIOS;
}

void SATouchInfo::Refresh() {
    _decided = false;
    _prebPosition = Vec3(0.0f);
    DecideOnce();
}

bool SATouchInfo::IsMouseMode() {
    DecideOnce();
    return _isEditor;
}

bool SATouchInfo::ReadsTouch(const RawInput& input) {
    // Also true on a phone with no finger down, so callers still check the count before they read
    // touch 0.
    return !IsMouseMode() || input.TouchCount() > 0;
}

SATouchPhase SATouchInfo::GetPhase() {
    RawInput* input = Input();
    if (!input) return SATouchPhase::None;
    if (!ReadsTouch(*input)) {
        // Tested before the held state, so a frame that reports both counts as Began.
        if (input->MouseButtonDown()) {
            _prebPosition = Vec3(input->MousePosition(), 0.0f);
            return SATouchPhase::Began;
        }
        if (input->MouseButton()) return SATouchPhase::Moved;
        if (input->MouseButtonUp()) return SATouchPhase::Ended;
        return SATouchPhase::None;
    }
    if (input->TouchCount() == 0) return SATouchPhase::None;
    return static_cast<SATouchPhase>(static_cast<int>(input->GetTouch(0).phase));
}

Vec3 SATouchInfo::GetDeltaPosition() {
    RawInput* input = Input();
    if (!input) return Vec3(0.0f);
    if (!ReadsTouch(*input)) {
        if (GetPhase() == SATouchPhase::None) return Vec3(0.0f);
        const Vec3 position(input->MousePosition(), 0.0f);
        // A press at x = 100 remembers 100; at 130 the delta is 30 and 130 is remembered for the
        // next reading.
        const Vec3 delta = position - _prebPosition;
        _prebPosition = position;
        return delta;
    }
    if (input->TouchCount() == 0) return Vec3(0.0f);
    return Vec3(input->GetTouch(0).deltaPosition, 0.0f);
}

Vec2 SATouchInfo::GetPosition() {
    RawInput* input = Input();
    if (!input) return Vec2(0.0f);
    if (ReadsTouch(*input) && input->TouchCount() > 0) return input->GetTouch(0).position;
    return input->MousePosition();
}

} // namespace encore
