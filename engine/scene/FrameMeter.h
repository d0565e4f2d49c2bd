// Frame rate and frame time as the player gets them: the wall time from one frame's start to
// the next one's (drawing, the buffer swap and any pacing wait included), summed over windows
// of about a second. A service of the runtime: the developer menu and `encore play --stats`
// read its last finished window.
#pragma once

#include "engine/scene/Runtime.h"

#include <cstdint>

namespace encore {

/// One finished measuring window.
struct FrameReading {
    int frames = 0;             ///< frames that ended in the window
    double seconds = 0.0;       ///< wall time the window covered
    double framesPerSecond = 0.0;
    double meanMs = 0.0;        ///< mean frame time, milliseconds
    double worstMs = 0.0;       ///< longest frame of the window, milliseconds
};

class FrameMeter final : public Service {
public:
    explicit FrameMeter(Runtime& runtime);
    ~FrameMeter() override;
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    /// Books the start of a frame at `seconds` (any steady clock). The runtime's input phase
    /// calls it with the wall clock (headless: the sum of the frames' unscaled times, so a
    /// headless run reads its fixed frames); tests may call it with their own clock.
    void FrameStarted(double seconds);
    /// The last finished window; zero frames until one second has been measured.
    const FrameReading& Last() const { return _last; }
    /// Counts finished windows, so a reader can tell a new reading from the one it saw.
    std::uint64_t Readings() const { return _readings; }
    /// Wall time a window covers before it is read, seconds.
    static constexpr double kWindowSeconds = 1.0;

private:
    Runtime& _runtime;
    int _hook = 0;
    bool _started = false;
    double _previous = 0.0;    ///< the last frame's start
    double _headlessClock = 0.0;
    double _windowStart = 0.0;
    int _frames = 0;
    double _worst = 0.0;
    FrameReading _last;
    std::uint64_t _readings = 0;
};

} // namespace encore
