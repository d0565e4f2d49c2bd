/*
 * Places a camera so that the target point lies straight ahead on its view axis, and eases it
 * there over time. Step asks DesiredPosition for the ideal place, damps the remaining gap in the
 * camera's own axes and turns the result back to world space. Neither keeps state, so the caller
 * passes in the current position each time.
 */
#include "engine/vcam/FramingBody.h"

#include "engine/data/DataRegistry.h"

namespace encore {

Vec3 FramingBody::DesiredPosition(const Vec3& targetPoint, const Quat& viewRotation) const {
    return targetPoint - (viewRotation * math::kForward) * cameraDistance;
}

Vec3 FramingBody::Step(const Vec3& current, const Vec3& targetPoint, const Quat& viewRotation, float dt) const {
    const Vec3 desired = DesiredPosition(targetPoint, viewRotation);
    // The gap in the camera's own axes, each axis damped by its own time.
    const Vec3 gap = math::Inverse(viewRotation) * (desired - current);
    // Damping runs from 0 towards the gap, so the result is a movement to add, not a position. A
    // gap of (4, 2, 0) closes its 4 to the right by xDamping and its 2 upwards by yDamping,
    // however the camera is turned.
    const Vec3 moved{math::Damp(0.0f, gap.x, xDamping, dt), math::Damp(0.0f, gap.y, yDamping, dt),
                     math::Damp(0.0f, gap.z, zDamping, dt)};
    return current + viewRotation * moved;
}

void FramingBody::Register(DataRegistry& r) {
    r.Component<FramingBody>("FramingBody")
        .Field("_cameraDistance", &FramingBody::cameraDistance)
        .Field("_xDamping", &FramingBody::xDamping)
        .Field("_yDamping", &FramingBody::yDamping)
        .Field("_zDamping", &FramingBody::zDamping)
        .Field("_trackedObjectOffset", &FramingBody::trackedObjectOffset)
        .Validate([](const FramingBody& b, Validation& v) {
            if (b.cameraDistance < 0.0f) v.Error("_cameraDistance", "must not be negative");
            if (b.xDamping < 0.0f) v.Error("_xDamping", "must not be negative");
            if (b.yDamping < 0.0f) v.Error("_yDamping", "must not be negative");
            if (b.zDamping < 0.0f) v.Error("_zDamping", "must not be negative");
        });
}

} // namespace encore
