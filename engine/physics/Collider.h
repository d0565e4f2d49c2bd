// Base of the collision volumes a node carries (box, sphere, capsule). A collider follows its
// node's world pose and scale; it belongs to the nearest RigidBody on its node or above it, and
// is static when there is none. A trigger collider reports overlaps and never pushes.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace encore {

class RigidBody;
class PhysicsWorld;
struct ColliderState;

/// The kinds of collision volume.
enum class ColliderShapeType { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;

    /// Centre of the volume in the node's local space (scaled with the node).
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center);
    /// A trigger reports enter and exit and takes no part in the solver.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    /// The rigid body this collider moves with, or nullptr when it is static (or not in a world).
    RigidBody* AttachedRigidBody() const;
    /// True while the collider takes part in the physics world (enabled on an active node).
    bool InWorld() const { return _state != nullptr; }

    virtual ColliderShapeType ShapeType() const = 0;
    /// Bumped by every setter that changes the volume; the world rebuilds the shape on change.
    std::uint32_t ShapeVersion() const { return _shapeVersion; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    /// Bumps the shape version; the world looks at the collider again in its next sync.
    void ShapeChanged();

    Vec3 _center{0.0f};
    bool _isTrigger = false;

private:
    friend class PhysicsWorld;

    /// Marks the collider for the world's next sync.
    void SettingsChanged();

    ColliderState* _state = nullptr; // owned by the world while registered
    std::uint32_t _shapeVersion = 0;
};

} // namespace encore
