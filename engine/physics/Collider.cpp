/*
 * Passes a collider's life and changes on to the physics world. Enabling adds it, and disabling or
 * destruction takes it out. While the world holds it, _state points to the world's record, through
 * which setters mark the tracker of the collider's node for the next sync; without a record they
 * just store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"

namespace encore {

Collider::~Collider() {
    if (_state) {
        if (Runtime* rt = Runtime::Current()) {
            if (auto* world = rt->FindService<PhysicsWorld>()) world->Remove(*this);
        }
    }
}

void Collider::SetCenter(const Vec3& center) {
    if (center == _center) return;
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    SettingsChanged();
}

void Collider::ShapeChanged() {
    // The sync compares this count with the one it built the shape from, and rebuilds when they
    // differ.
    ++_shapeVersion;
    SettingsChanged();
}

void Collider::SettingsChanged() {
    // The tracker of the collider's own node: the next sync looks at what that node carries.
    if (_state && !_state->trackers.empty()) _state->trackers.front()->Mark();
}

RigidBody* Collider::AttachedRigidBody() const { return _state && _state->owner ? _state->owner->body : nullptr; }

void Collider::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetService<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (!_state) return;
    if (Runtime* rt = Runtime::Current()) {
        if (auto* world = rt->FindService<PhysicsWorld>()) world->Remove(*this);
    }
}

} // namespace encore
