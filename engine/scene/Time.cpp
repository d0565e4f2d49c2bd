/*
 * Forwards each call to the public time fields of the current Runtime, so no time state is held
 * here. Without a runtime, getters return the values a new Runtime starts with and setters do
 * nothing; the fixed step is a constant either way.
 */
#include "engine/scene/Time.h"

#include "engine/scene/Runtime.h"

namespace encore {

float Time::DeltaTime() { return Runtime::Current() ? Runtime::Current()->deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Runtime::Current() ? Runtime::Current()->unscaledDeltaTime : 0.0f; }
float Time::FixedDeltaTime() { return 0.02f; }
double Time::GameTime() { return Runtime::Current() ? Runtime::Current()->gameTime : 0.0; }
float Time::TimeScale() { return Runtime::Current() ? Runtime::Current()->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so game time can freeze but not run backwards.
    if (Runtime::Current()) Runtime::Current()->timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::TargetFrameRate() { return Runtime::Current() ? Runtime::Current()->targetFrameRate : 60; }
void Time::SetTargetFrameRate(int framesPerSecond) {
    // 0 or -5 is stored as 1.
    if (Runtime::Current()) Runtime::Current()->targetFrameRate = framesPerSecond < 1 ? 1 : framesPerSecond;
}
std::uint64_t Time::FrameCount() { return Runtime::Current() ? Runtime::Current()->frameCount : 0; }
std::uint64_t Time::TickMs() { return Runtime::Current() ? Runtime::Current()->TickMs() : 0; }
bool Time::InFixedStep() { return Runtime::Current() && Runtime::Current()->inFixedStep; }

} // namespace encore
