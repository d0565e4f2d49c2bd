// A rigid body: makes its node and the colliders of its subtree (those without a body of their
// own) move as one. Dynamic bodies are moved by the solver and write their pose back to the
// node after every physics step; kinematic bodies take their pose from the node every step.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace encore {

class DataRegistry;

class PhysicsWorld;
struct BodyState;

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,          ///< newtons, applied over the next step (mass-dependent)
    Acceleration,   ///< metres per second squared over the next step (mass-independent)
    Impulse,        ///< newton-seconds, at once (mass-dependent)
    VelocityChange, ///< metres per second, at once (mass-independent)
};

/// Axes a body may not move or turn along (world axes); values combine as bit flags.
enum RigidBodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody final : public Component {
public:
    ~RigidBody() override;

    /// Mass in kilograms (values below 0.0001 are raised to it).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// A kinematic body follows its node and pushes dynamic bodies; it can change at run time.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    /// Whether the world's gravity pulls the body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear drag per second: each step scales the velocity by 1 / (1 + drag * 0.02).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// Angular drag per second, the same law for the angular velocity.
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    /// Frozen axes, a combination of RigidBodyConstraints flags.
    int Constraints() const { return _constraints; }
    void SetConstraints(int constraints);

    /// Linear velocity, world space, metres per second (zero when not in a world). Writing it
    /// on a kinematic body has no effect: its velocity follows its node's motion.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Angular velocity, world space, radians per second about the vector's direction.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    /// Adds a force, acceleration, impulse or velocity change at the centre (world space).
    /// Forces and accelerations act over the next physics step only; kinematic bodies ignore it.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Body pose as the physics world last saw it (world space).
    Vec3 Position() const;
    Quat Rotation() const;

    /// Registers the type and its stored fields with the data registry.
    static void Register(DataRegistry& registry);
    std::string_view TypeName() const override { return "RigidBody"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void PropertiesChanged();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    int _constraints = kFreezeNone;

    BodyState* _state = nullptr; // owned by the world while registered
    bool _parked = false;        // switched off: the world keeps its simulation objects
};

} // namespace encore
