// What a solid contact reports to the components of both nodes when it begins: the other
// collider, its rigid body, where and how the two met.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace encore {

struct Collision {
    /// The other collider (empty if a callback destroyed it during delivery).
    Ref<Collider> collider;
    /// The other collider's rigid body; empty when the other collider is static.
    Ref<RigidBody> rigidBody;
    /// A contact point, world space (midway between the two surfaces).
    Vec3 point{0.0f};
    /// Contact normal, world space, unit length, pointing from the other collider towards this one.
    Vec3 normal{0.0f};
    /// Velocity of the other body minus this node's body at the step before contact, world
    /// space, metres per second (a static side counts as still).
    Vec3 relativeVelocity{0.0f};
};

} // namespace encore
