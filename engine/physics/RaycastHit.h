// The first thing a ray or sphere cast met: which collider, where, the surface normal there and
// how far along the cast it lay.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace encore {

struct RaycastHit {
    Ref<Collider> collider;
    /// The hit collider's rigid body; empty for a static collider.
    Ref<RigidBody> rigidBody;
    /// Contact point on the collider's surface, world space.
    Vec3 point{0.0f};
    /// Surface normal at the point, world space, unit length, facing the cast's origin side.
    Vec3 normal{0.0f};
    /// Distance travelled along the cast's direction before the hit, metres.
    float distance = 0.0f;
};

} // namespace encore
