/*
 * Holds a body's settings and passes them to the physics world while the component is enabled.
 * Setters store a value, skip unchanged ones and have the world reset a registered body; velocity,
 * force and pose calls go straight to the Bullet body behind _state. Without _state, settings are
 * only stored and velocity or force writes are dropped.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace encore {

namespace {

// Null when there is no current runtime or it has no physics world, so callers must check.
PhysicsWorld* WorldOf() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<PhysicsWorld>() : nullptr;
}

} // namespace

// A parked body has no _state although the world still keeps objects for it, hence both checks.
// Remove runs before Forget, which releases what was kept after switching off.
RigidBody::~RigidBody() {
    if (!_state && !_parked) return;
    if (PhysicsWorld* world = WorldOf()) {
        if (_state) world->Remove(*this);
        world->Forget(*this);
    }
}

void RigidBody::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetService<PhysicsWorld>().Add(*this);
}

void RigidBody::OnDisable() {
    if (!_state) return;
    if (PhysicsWorld* world = WorldOf()) world->Remove(*this);
}

void RigidBody::PropertiesChanged() {
    if (!_state) return;
    if (PhysicsWorld* world = WorldOf()) world->BodyPropertiesChanged(*this);
}

void RigidBody::SetMass(float mass) {
    // Zero mass would make a Bullet body static. The comparison is also false for NaN, which
    // therefore becomes 0.0001 too.
    mass = mass > 0.0001f ? mass : 0.0001f;
    if (mass == _mass) return;
    _mass = mass;
    PropertiesChanged();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    PropertiesChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity == _useGravity) return;
    _useGravity = useGravity;
    PropertiesChanged();
}

void RigidBody::SetDrag(float drag) {
    drag = drag > 0.0f ? drag : 0.0f;
    if (drag == _drag) return;
    _drag = drag;
    PropertiesChanged();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag = angularDrag > 0.0f ? angularDrag : 0.0f;
    if (angularDrag == _angularDrag) return;
    _angularDrag = angularDrag;
    PropertiesChanged();
}

void RigidBody::SetConstraints(int constraints) {
    // Drops bits that are not freeze flags before comparing: 3 becomes 2, which is
    // kFreezePositionX.
    constraints &= kFreezeAll;
    if (constraints == _constraints) return;
    _constraints = constraints;
    PropertiesChanged();
}

Vec3 RigidBody::Velocity() const { return _state ? FromBt(_state->rigid->getLinearVelocity()) : Vec3{0.0f}; }

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (!_state || _state->kinematic) return;
    // The product is per component, so an axis with a linear factor of 0 gets no velocity.
    _state->rigid->setLinearVelocity(ToBt(velocity) * _state->rigid->getLinearFactor());
    _state->rigid->activate(true);
}

Vec3 RigidBody::AngularVelocity() const { return _state ? FromBt(_state->rigid->getAngularVelocity()) : Vec3{0.0f}; }

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (!_state || _state->kinematic) return;
    _state->rigid->setAngularVelocity(ToBt(angularVelocity) * _state->rigid->getAngularFactor());
    _state->rigid->activate(true);
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (!_state || _state->kinematic) return;
    btRigidBody& r = *_state->rigid;
    const btVector3 f = ToBt(force);
    const btScalar mass = _mass;
    // Bullet divides by mass, so multiplying first cancels it: a VelocityChange of 3 at mass 2 is
    // an impulse of 6 and adds 3 m/s.
    switch (mode) {
    case ForceMode::Force: r.applyCentralForce(f); break;
    case ForceMode::Acceleration: r.applyCentralForce(f * mass); break;
    case ForceMode::Impulse: r.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: r.applyCentralImpulse(f * mass); break;
    }
    r.activate(true);
}

Vec3 RigidBody::Position() const {
    return _state ? FromBt(_state->rigid->getWorldTransform().getOrigin()) : GetNode().Position();
}

Quat RigidBody::Rotation() const {
    return _state ? math::Normalized(FromBt(_state->rigid->getWorldTransform().getRotation())) : GetNode().Rotation();
}

} // namespace encore
