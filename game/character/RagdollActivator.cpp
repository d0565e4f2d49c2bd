#include "game/character/RagdollActivator.h"

#include "engine/anim/Animator.h"
#include "engine/data/DataRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"

#include <algorithm>

namespace encore {

void RagdollActivator::Register(DataRegistry& registry) {
    registry.Component<RagdollActivator>("RagdollActivator")
        .Field("_excludeLayer", &RagdollActivator::_excludeLayer)
        .Field("_excludeTags", &RagdollActivator::_excludeTags);
}

void RagdollActivator::OnCreate() {
    _animator = GetNode().GetComponent<Animator>();
    _ragdollRigidbodies.clear();
    for (RigidBody* rb : GetNode().GetComponentsInChildren<RigidBody>()) _ragdollRigidbodies.emplace_back(rb);
}

bool RagdollActivator::IsTargetRb(const RigidBody* rb) const {
    if (!rb || rb->IsDestroyed()) return false;
    const Node& node = rb->GetNode();
    if (std::find(_excludeTags.begin(), _excludeTags.end(), node.Tag()) != _excludeTags.end()) return false;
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
        rb->SetIsKinematic(false);
        const Vec3 change{Random::Range(force.x - 1.0f, force.x + 1.0f), Random::Range(force.y - 1.0f, force.y + 1.0f),
                          Random::Range(force.z - 1.0f, force.z + 1.0f)};
        rb->AddForce(change, ForceMode::VelocityChange);
    }
}

} // namespace encore
