/*
 * Describes the stored fields of the three collider types and the rigid body to the data registry,
 * and attaches to each type a check of its values. One entry function calls the Register method of
 * each type. A check reports errors under the same field name that the field was registered with,
 * so the two strings must be changed together. The checks only report; they do not correct a
 * value.
 */
#include "engine/physics/PhysicsData.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace encore {

void RegisterPhysicsData(DataRegistry& registry) {
    BoxCollider::Register(registry);
    SphereCollider::Register(registry);
    CapsuleCollider::Register(registry);
    RigidBody::Register(registry);
}

void BoxCollider::Register(DataRegistry& r) {
    // The casts on _center and _isTrigger give the member pointers the type of this class; a
    // pointer to an inherited member otherwise has the type of the class that declares it.
    r.Component<BoxCollider>("BoxCollider")
        .Field("_center", static_cast<Vec3 BoxCollider::*>(&BoxCollider::_center))
        .Field("_size", &BoxCollider::_size)
        .Field("_isTrigger", static_cast<bool BoxCollider::*>(&BoxCollider::_isTrigger))
        .Validate([](const BoxCollider& c, Validation& v) {
            // Zero is accepted on each axis; one negative axis is enough for the error, which is
            // reported once for the whole vector.
            if (c._size.x < 0 || c._size.y < 0 || c._size.z < 0) v.Error("_size", "must not be negative");
        });
}

void SphereCollider::Register(DataRegistry& r) {
    r.Component<SphereCollider>("SphereCollider")
        .Field("_center", static_cast<Vec3 SphereCollider::*>(&SphereCollider::_center))
        .Field("_radius", &SphereCollider::_radius)
        .Field("_isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::_isTrigger))
        .Validate([](const SphereCollider& c, Validation& v) {
            if (c._radius < 0) v.Error("_radius", "must not be negative");
        });
}

void CapsuleCollider::Register(DataRegistry& r) {
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Field("_center", static_cast<Vec3 CapsuleCollider::*>(&CapsuleCollider::_center))
        .Field("_radius", &CapsuleCollider::_radius)
        .Field("_height", &CapsuleCollider::_height)
        .Field("_direction", &CapsuleCollider::_direction)
        .Field("_isTrigger", static_cast<bool CapsuleCollider::*>(&CapsuleCollider::_isTrigger))
        .Validate([](const CapsuleCollider& c, Validation& v) {
            if (c._radius < 0) v.Error("_radius", "must not be negative");
            if (c._height < 0) v.Error("_height", "must not be negative");
            // The axis constants form a range from X to Z, so two comparisons cover every value
            // outside 0, 1 and 2.
            if (c._direction < kAxisX || c._direction > kAxisZ) v.Error("_direction", "must be 0 (X), 1 (Y) or 2 (Z)");
        });
}

void RigidBody::Register(DataRegistry& r) {
    r.Component<RigidBody>("RigidBody")
        .Field("_mass", &RigidBody::_mass)
        .Field("_isKinematic", &RigidBody::_isKinematic)
        .Field("_useGravity", &RigidBody::_useGravity)
        .Field("_drag", &RigidBody::_drag)
        .Field("_angularDrag", &RigidBody::_angularDrag)
        .Field("_constraints", &RigidBody::_constraints)
        .Validate([](const RigidBody& b, Validation& v) {
            // Written as a negation so that NaN fails as well as zero and negative values.
            if (!(b._mass > 0)) v.Error("_mass", "must be greater than 0");
            if (b._drag < 0) v.Error("_drag", "must not be negative");
            if (b._angularDrag < 0) v.Error("_angularDrag", "must not be negative");
            // Masks out the known flags; any bit left over is an error, while any combination of
            // known flags passes, including none.
            if (b._constraints & ~kFreezeAll) v.Error("_constraints", "holds unknown axis flags");
        });
}

} // namespace encore
