/*
 * Measures frame times by taking the gap between one call of FrameStarted and the next and summing
 * the gaps until a window is full. The input hook feeds it the wall clock, or a clock of its own
 * when headless.
 */
#include "engine/scene/FrameMeter.h"

#include <algorithm>
#include <chrono>

namespace encore {

namespace frame_meter {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace frame_meter

FrameMeter::FrameMeter(Runtime& runtime) : _runtime(runtime) {
    _hook = _runtime.AddHook(FramePhase::Input, [this] {
        // Headless frames keep their own clock, as the runtime's tick does.
        if (_runtime.Headless()) _headlessClock += _runtime.unscaledDeltaTime;
        FrameStarted(_runtime.Headless() ? _headlessClock : frame_meter::WallSeconds());
    });
}

FrameMeter::~FrameMeter() { _runtime.RemoveHook(_hook); }

void FrameMeter::FrameStarted(double seconds) {
    // The first start only sets the baseline, since a frame time needs two starts.
    if (!_started) {
        _started = true;
        _previous = _windowStart = seconds;
        return;
    }
    const double frame = std::max(0.0, seconds - _previous);
    _previous = seconds;
    ++_frames;
    _worst = std::max(_worst, frame);
    const double covered = seconds - _windowStart;
    // With frames of 0.02 s the fiftieth closes the window: 50 frames per second, mean 20 ms.
    if (covered + 1e-9 < kWindowSeconds) return; // sums of frame times fall a hair short
    _last.frames = _frames;
    _last.seconds = covered;
    _last.framesPerSecond = _frames / covered;
    _last.meanMs = covered * 1000.0 / _frames;
    _last.worstMs = _worst * 1000.0;
    ++_readings;
    _windowStart = seconds;
    _frames = 0;
    _worst = 0.0;
}

} // namespace encore
