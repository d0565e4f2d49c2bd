/*
 * Gathers the rigid bodies under the model once, at creation, and releases them when asked. Both
 * forms of Activate filter that list through IsTargetRb, clear the kinematic flag on the bodies
 * that pass and stop the animator, so that it no longer poses bones the physics is moving. Bodies
 * added under the model later are not in the list.
 */
#include "game/character/RagdollActivator.h"

#include "engine/anim/Animator.h"
#include "engine/data/DataRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "game/core/LayerNo.h"

#include <algorithm>

namespace encore {

void RagdollActivator::Register(DataRegistry& registry) {
    registry.Component<RagdollActivator>("RagdollActivator")
        .Field("_excludeLayer", &RagdollActivator::_excludeLayer)
        .Field("_excludeTags", &RagdollActivator::_excludeTags)
        .Field("_tumble", &RagdollActivator::_tumble);
}

void RagdollActivator::OnCreate() {
    // A ragdoll body rides with the runner while it lives (kinematic, inside its capsule) and
    // must never push it, in the run or in the finale's flight.
    Physics::SetLayerCollision(LayerNo::PLAYER, LayerNo::PLAYER_RAGDOLL, false);
    _animator = GetNode().GetComponent<Animator>();
    _ragdollRigidbodies.clear();
    for (RigidBody* rb : GetNode().GetComponentsInChildren<RigidBody>()) _ragdollRigidbodies.emplace_back(rb);
}

bool RagdollActivator::IsTargetRb(const RigidBody* rb) const {
    if (!rb || rb->IsDestroyed()) return false;
    const Node& node = rb->GetNode();
    if (std::find(_excludeTags.begin(), _excludeTags.end(), node.Tag()) != _excludeTags.end()) return false;
    // With a mask of 0 no layer is excluded, and an empty tag list likewise excludes nothing.
    return (_excludeLayer & Physics::LayerBit(node.Layer())) == 0;
}

void RagdollActivator::DisableAnimator() {
    if (Animator* animator = _animator.Get()) animator->SetEnabled(false);
}

void RagdollActivator::Activate() {
    for (const Ref<RigidBody>& ref : _ragdollRigidbodies) {
        if (IsTargetRb(ref.Get())) ref->SetIsKinematic(false);
    }
    DisableAnimator();
}

void RagdollActivator::Activate(const Vec3& force) {
    DisableAnimator();
    for (const Ref<RigidBody>& ref : _ragdollRigidbodies) {
        RigidBody* rb = ref.Get();
        if (!IsTargetRb(rb)) continue;
        // This has to come before the force and the spin, because a kinematic body does not
        // respond to them.
        rb->SetIsKinematic(false);
        // Drawn anew for each body, so the limbs fly apart slightly: a force of (0, 5, 10) gives x
        // in -1 to 1, y in 4 to 6 and z in 9 to 11.
        const Vec3 change{Random::Range(force.x - 1.0f, force.x + 1.0f), Random::Range(force.y - 1.0f, force.y + 1.0f),
                          Random::Range(force.z - 1.0f, force.z + 1.0f)};
        rb->AddForce(change, ForceMode::VelocityChange);
        if (_tumble > 0.0f) {
            // The small vertical range keeps most axes close to horizontal, so bodies tend to roll
            // over rather than twirl upright.
            const Vec3 axis{Random::Range(-1.0f, 1.0f), Random::Range(-0.3f, 0.3f), Random::Range(-1.0f, 1.0f)};
            const float length = glm::length(axis);
            // An axis too short to normalise is skipped, leaving that body without a spin. With
            // _tumble at 4 the others turn at 2 to 4 radians per second.
            if (length > 1e-3f) rb->SetAngularVelocity(axis / length * Random::Range(0.5f * _tumble, _tumble));
        }
    }
}

} // namespace encore
