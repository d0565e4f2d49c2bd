// Registers the physics components (colliders and rigid bodies) and their stored fields with
// the data registry, so that templates and scenes can describe them.
#pragma once

namespace encore {

class DataRegistry;

/// Registers BoxCollider, SphereCollider, CapsuleCollider and RigidBody.
void RegisterPhysicsData(DataRegistry& registry);

} // namespace encore
