// The body of a virtual camera that frames a followed node: it keeps the camera on its own
// view axis, `cameraDistance` units behind the target point, and catches up with the target
// separately along the camera's own right, up and forward axes (x, y and z damping).
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class FramingBody final : public Component {
public:
    /// Distance from the camera to the target point along the camera's view axis, units.
    float cameraDistance = 10.0f;
    /// Seconds to catch up most of a gap along the camera's right / up / forward axis (0: none).
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
    /// Offset of the target point from the followed node, in the followed node's space, units.
    Vec3 trackedObjectOffset{0.0f};

    /// Where the camera wants to be for a target at `targetPoint` (world space) seen along the
    /// camera's world rotation `viewRotation`.
    Vec3 DesiredPosition(const Vec3& targetPoint, const Quat& viewRotation) const;
    /// The camera position after `dt` seconds of damped approach from `current` (world space).
    Vec3 Step(const Vec3& current, const Vec3& targetPoint, const Quat& viewRotation, float dt) const;

    std::string_view TypeName() const override { return "FramingBody"; }
    static void Register(DataRegistry& registry);
};

} // namespace encore
