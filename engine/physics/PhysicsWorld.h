// The physics world of one runtime (a Runtime service): it mirrors the scene's colliders and
// rigid bodies in the simulation, steps it once per fixed tick (0.02 s, after the components'
// fixed updates), writes dynamic poses back and then delivers the step's contact events.
//
// Contact events of a step are collected first and delivered afterwards, in the order of the
// colliders' ids, so a callback may destroy, deactivate, re-parent or switch bodies safely.
// Disabling a collider (component or node) ends its contacts without an exit event; enabling it
// again lets the same overlap enter again. A trigger pair enters in the step its two volumes
// overlap, stays while they overlap or touch, and exits in the step they are apart.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/ColliderDebugShape.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Runtime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace encore {

class Collider;
class RigidBody;

class PhysicsWorld final : public Service {
public:
    /// Game time of one physics step, seconds.
    static constexpr float kFixedStep = 0.02f;

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings --------------------------------------------------------------------------
    /// Whether layers a and b meet (both ways); out-of-range layers are ignored and logged.
    void SetLayerCollision(int a, int b, bool collide);
    /// Gravity, world space, metres per second squared.
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    // --- stepping ----------------------------------------------------------------------------
    /// One physics step of kFixedStep: sync from the scene, simulate, write back, deliver
    /// contacts. The runtime's fixed-step hook calls it; tests may too.
    void Step();
    /// The static colliders of an asleep subtree leave the per-object work of every step (they
    /// still meet bodies and queries as before); they come back when it wakes.
    void OnSleepChanged(Node& root, bool asleep, WakeMode mode) override;
    /// Brings the simulation in line with the scene (poses, shapes, layers) without stepping.
    /// Queries do this themselves.
    void SyncFromScene();
    /// Physics steps taken so far.
    std::uint64_t StepCount() const;
    /// Colliders the syncs so far looked at: only those whose node, an ancestor of it, or
    /// their own settings changed since the sync before, so an unchanged collider costs nothing.
    std::uint64_t SyncedColliderCount() const;

    /// Makes room now for every collider and body of the scene that is not in the world yet
    /// (switched off, or in a pool's inactive instance), so that bringing them in later — a
    /// pooled instance coming into play in a running frame — reaches no heap. A built level
    /// calls it once.
    void ReserveForDormant();

    // --- queries (see Physics.h) --------------------------------------------------------------
    bool Raycast(const Vec3& origin, const Vec3& direction, float distance, std::uint32_t mask, RaycastHit& hit,
                 bool includeTriggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float distance, std::uint32_t mask,
                    RaycastHit& hit, bool includeTriggers);
    void OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                    bool includeTriggers, std::vector<Collider*>& out);

    // --- debug view -----------------------------------------------------------------------------
    /// Every collider in the world with its world-space volume, in id order (list cleared first).
    void DebugShapes(std::vector<ColliderDebugShape>& out);
    /// Number of colliders and bodies in the world.
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    /// Simulation objects the per-object work of a step visits: the bodies and the colliders
    /// with an object of their own, but for the static colliders of asleep subtrees.
    std::size_t SteppedObjectCount() const;

private:
    friend class Collider;
    friend class RigidBody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    /// A body component is going away: the simulation objects kept for it since it was
    /// switched off go back to the world's spares.
    void Forget(RigidBody& body);
    void BodyPropertiesChanged(RigidBody& body);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Runtime& _runtime;
    int _hookId = 0;
};

} // namespace encore
