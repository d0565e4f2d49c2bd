// A stage light beam: from its first frame it wanders within 20 degrees of its resting tilt
// about X and Z (never about Y), one 3-second sweep after another, until the level ends.
#pragma once

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class StageLightBeam final : public Component {
public:
    /// Largest tilt away from the resting rotation, degrees, about X and about Z.
    static constexpr float kSweepAngle = 20.0f;
    /// Seconds of one sweep.
    static constexpr float kSweepDuration = 3.0f;

    /// World rotation as Euler angles at creation, degrees.
    const Vec3& DefaultRot() const { return _defaultRot; }

    std::string_view TypeName() const override { return "StageLightBeam"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine Sweep();

    Vec3 _defaultRot{0.0f};
};

} // namespace encore
