// Frame and game time of the running runtime. Game time advances by the scaled frame time;
// the fixed step is 0.02 s. Headless, a frame is exactly 1/60 s and the millisecond tick counts
// simulated time, so runs are deterministic.
#pragma once

#include <cstdint>

namespace encore {

class Time {
public:
    /// Seconds of game time the current frame advances (scaled).
    static float DeltaTime();
    /// Seconds of real frame time (not scaled).
    static float UnscaledDeltaTime();
    /// The physics step, 0.02 s of game time.
    static float FixedDeltaTime();
    /// Seconds of game time since the runtime started.
    static double GameTime();
    /// Frames per second the window paces play at (60 unless changed); at least 1.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// Milliseconds since start: wall clock in play, simulated time headless.
    static std::uint64_t TickMs();
};

} // namespace encore
