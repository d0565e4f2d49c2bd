// One collider as a renderer's debug overlay draws it: the world-space volume after node scale,
// and what kind of participant it is.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace encore {

struct ColliderDebugShape {
    Ref<Collider> collider;
    ColliderShapeType type = ColliderShapeType::Box;
    /// Centre of the volume, world space.
    Vec3 position{0.0f};
    /// Orientation of the volume, world space (the box's axes; the capsule's axis is `axis`).
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Box: half edge lengths along the rotated axes, metres (world scale applied).
    Vec3 halfExtents{0.0f};
    /// Sphere and capsule: radius, metres.
    float radius = 0.0f;
    /// Capsule: full length including the caps, metres.
    float height = 0.0f;
    /// Capsule: local axis index 0..2 the capsule lies along in `rotation`.
    int axis = 1;
    bool isTrigger = false;
    /// No rigid body: the collider never moves by physics.
    bool isStatic = true;
    /// The owning body is kinematic.
    bool isKinematic = false;
};

} // namespace encore
