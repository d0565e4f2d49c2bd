// A source of camera shake: GenerateImpulse starts a decaying wobble that the camera brain adds
// to the live camera's position, along the camera's right and up axes.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class CameraImpulseSource final : public Component {
public:
    /// Largest offset of a shake of strength 1, units.
    float amplitude = 0.3f;
    /// Wobbles per second.
    float frequency = 12.0f;
    /// Seconds until a shake has died out.
    float duration = 0.4f;

    /// Starts a shake of the given strength (replacing one in progress).
    void GenerateImpulse(float strength = 1.0f);
    /// The shake's offset now, in the camera's own axes (x right, y up); zero when still.
    Vec3 CurrentOffset() const;
    /// True while a shake is in progress.
    bool IsShaking() const;

    std::string_view TypeName() const override { return "CameraImpulseSource"; }
    static void Register(DataRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _strength = 0.0f;
    double _startTime = 0.0;
};

} // namespace encore
