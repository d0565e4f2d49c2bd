/*
 * Reduces raw mouse and touch input to one press with a phase, a movement and a position. The
 * source is chosen anew at each reading, so it can change between frames. Mouse movement is
 * measured from a remembered position that phase readings also write.
 */
#include "game/input/SATouchInfo.h"

#include "engine/platform/RawInput.h"
#include "engine/scene/BuildInfo.h"

namespace encore {

namespace {

bool IsPhone(PlatformKind platform) { return platform == PlatformKind::Android || platform == PlatformKind::IPhone; }

} // namespace

SATouchInfo::SATouchInfo(Runtime& runtime)
    : _input(runtime.GetService<RawInput>()), _mouseMode(!IsPhone(BuildInfo::Platform())) {}

SATouchInfo* SATouchInfo::Live() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->GetService<SATouchInfo>() : nullptr;
}

bool SATouchInfo::IsMouseMode() {
    const SATouchInfo* live = Live();
    return live ? live->_mouseMode : !IsPhone(BuildInfo::Platform());
}

// True on a phone even with no finger down, so callers check TouchCount() before GetTouch(0).
bool SATouchInfo::ReadsTouch() const { return !_mouseMode || _input.TouchCount() > 0; }

SATouchPhase SATouchInfo::Phase() {
    if (!ReadsTouch()) {
        // Tested before the held state, so a frame reporting both counts as Began.
        if (_input.MouseButtonDown()) {
            _prebPosition = Vec3(_input.MousePosition(), 0.0f);
            return SATouchPhase::Began;
        }
        if (_input.MouseButton()) return SATouchPhase::Moved;
        if (_input.MouseButtonUp()) return SATouchPhase::Ended;
        return SATouchPhase::None;
    }
    if (_input.TouchCount() == 0) return SATouchPhase::None;
    return static_cast<SATouchPhase>(static_cast<int>(_input.GetTouch(0).phase));
}

SATouchPhase SATouchInfo::GetPhase() {
    SATouchInfo* live = Live();
    return live ? live->Phase() : SATouchPhase::None;
}

Vec3 SATouchInfo::GetDeltaPosition() {
    SATouchInfo* live = Live();
    if (!live) return Vec3(0.0f);
    const RawInput& input = live->_input;
    if (!live->ReadsTouch()) {
        // Phase() also resets the remembered position on a press: after a release at x = 100 and a
        // press at 400, the first delta is 0, not 300.
        if (live->Phase() == SATouchPhase::None) return Vec3(0.0f);
        const Vec3 position(input.MousePosition(), 0.0f);
        const Vec3 delta = position - live->_prebPosition;
        // A second reading in the same frame therefore gives zero.
        live->_prebPosition = position;
        return delta;
    }
    if (input.TouchCount() == 0) return Vec3(0.0f);
    return Vec3(input.GetTouch(0).deltaPosition, 0.0f);
}

Vec2 SATouchInfo::GetPosition() {
    const SATouchInfo* live = Live();
    if (!live) return Vec2(0.0f);
    const RawInput& input = live->_input;
    // A phone without a touch falls through to the mouse position.
    if (live->ReadsTouch() && input.TouchCount() > 0) return input.GetTouch(0).position;
    return input.MousePosition();
}

} // namespace encore
