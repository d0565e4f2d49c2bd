/*
 * Produces a short, fading camera shake as a function of game time. GenerateImpulse only records a
 * strength and a start time, and CurrentOffset computes the offset from them on demand, so nothing
 * needs updating per frame. While enabled, the source is listed in the virtual camera registry,
 * where the camera brain sums the offsets.
 */
#include "engine/vcam/CameraImpulseSource.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/vcam/VirtualCameraRegistry.h"

#include <cmath>

namespace encore {

// A new impulse replaces the running one and restarts its clock; strengths do not add up.
void CameraImpulseSource::GenerateImpulse(float strength) {
    _strength = strength;
    _startTime = Time::GameTime();
}

bool CameraImpulseSource::IsShaking() const {
    // The duration test also protects the division in CurrentOffset.
    return _strength != 0.0f && duration > 0.0f && Time::GameTime() - _startTime < duration;
}

Vec3 CameraImpulseSource::CurrentOffset() const {
    if (!IsShaking()) return Vec3(0.0f);
    const float age = static_cast<float>(Time::GameTime() - _startTime);
    const float fade = 1.0f - age / duration;
    // Squaring makes the shake die away quickly at first and gently at the end: halfway through,
    // fade is 0.5 and the size a quarter.
    const float size = amplitude * _strength * fade * fade;
    const float phase = 2.0f * math::kPi * frequency * age;
    // Two incommensurate wobbles so the shake does not trace a straight line.
    return Vec3{std::sin(phase), std::sin(phase * 1.31f + 1.7f), 0.0f} * size;
}

void CameraImpulseSource::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetService<VirtualCameraRegistry>().Add(this);
}

void CameraImpulseSource::OnDisable() {
    if (Runtime* rt = Runtime::Current()) {
        if (auto* registry = rt->FindService<VirtualCameraRegistry>()) registry->Remove(this);
    }
}

void CameraImpulseSource::Register(DataRegistry& r) {
    r.Component<CameraImpulseSource>("CameraImpulseSource")
        .Field("_amplitude", &CameraImpulseSource::amplitude)
        .Field("_frequency", &CameraImpulseSource::frequency)
        .Field("_duration", &CameraImpulseSource::duration)
        .Validate([](const CameraImpulseSource& s, Validation& v) {
            if (s.amplitude < 0.0f) v.Error("_amplitude", "must not be negative");
            if (s.duration < 0.0f) v.Error("_duration", "must not be negative");
        });
}

} // namespace encore
