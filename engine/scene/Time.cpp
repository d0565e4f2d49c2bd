/*
 * Forwards time queries to the current Runtime, answering zero, or 60 for the frame rate, when
 * none exists; the fixed step is a constant.
 */
#include "engine/scene/Time.h"

#include "engine/scene/Runtime.h"

namespace encore {

float Time::DeltaTime() { return Runtime::Current() ? Runtime::Current()->deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Runtime::Current() ? Runtime::Current()->unscaledDeltaTime : 0.0f; }
float Time::FixedDeltaTime() { return 0.02f; }
double Time::GameTime() { return Runtime::Current() ? Runtime::Current()->gameTime : 0.0; }
int Time::TargetFrameRate() { return Runtime::Current() ? Runtime::Current()->targetFrameRate : 60; }
void Time::SetTargetFrameRate(int framesPerSecond) {
    // Values below 1 are stored as 1, so -5 becomes 1; without a runtime the request is dropped.
    if (Runtime::Current()) Runtime::Current()->targetFrameRate = framesPerSecond < 1 ? 1 : framesPerSecond;
}
std::uint64_t Time::TickMs() { return Runtime::Current() ? Runtime::Current()->TickMs() : 0; }

} // namespace encore
