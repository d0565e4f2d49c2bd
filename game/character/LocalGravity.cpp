/*
 * Pushes the rigid body on the component's own node with one acceleration per physics step; a node
 * without such a body, or UseGravity switched off, makes the step do nothing.
 */
#include "game/character/LocalGravity.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"

namespace encore {

void LocalGravity::Register(DataRegistry& registry) {
    registry.Component<LocalGravity>("LocalGravity")
        .Field("_gravity", &LocalGravity::_gravity)
        .Field("UseGravity", &LocalGravity::UseGravity);
}

void LocalGravity::OnCreate() { _rb = GetNode().GetComponent<RigidBody>(); }

void LocalGravity::OnFixedUpdate() {
    if (!UseGravity) return;
    if (RigidBody* rb = _rb.Get()) rb->AddForce(math::kUp * _gravity, ForceMode::Acceleration);
}

} // namespace encore
