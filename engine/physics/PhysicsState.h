// Simulation-side state of the colliders and rigid bodies of a PhysicsWorld, and conversions
// between Encore's maths types and the simulation's. Internal to the physics folder: public
// headers never include it, so the game never sees a simulation type.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/TriggerOverlap.h"
#include "engine/scene/NodeWatch.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace encore {

class Collider;
class Node;
class RigidBody;
struct BodyState;
struct ColliderState;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3{v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// What a simulation object stands for; it is the object's user pointer.
struct ObjectInfo {
    enum class Kind { Static, Body, Follower };
    Kind kind = Kind::Static;
    ColliderState* collider = nullptr; ///< Static and Follower: the collider itself
    BodyState* body = nullptr;         ///< Body: the body; Follower: the body it rides on
    bool trigger = false;
    int layer = 0;
};

/// A node that colliders' placement depends on (their own node or one above it). The node tells
/// it of every change of pose, parent or layer; it then waits in the world's list of changed
/// nodes until the next sync marks the colliders of its subtree for a look.
struct NodeTracker final : NodeWatch {
    Node* node = nullptr;               ///< nullptr once the node is gone
    std::vector<ColliderState*> own;    ///< the colliders on this very node
    std::uint32_t users = 0;            ///< colliders on this node or below it that depend on it
    bool changed = false;               ///< in the changed list, not yet looked at
    std::vector<NodeTracker*>* changedList = nullptr; ///< the world's list of changed nodes

    void NodeChanged(Node&) override { Mark(); }
    void NodeGone(Node&) override { node = nullptr; }
    void Mark() {
        if (changed) return;
        changed = true;
        changedList->push_back(this);
    }
};

/// A collider in the world. Static colliders and triggers that ride on a body have an object of
/// their own; solid colliders of a body are children of the body's compound shape.
struct ColliderState {
    Collider* collider = nullptr;
    Node* node = nullptr;
    std::uint64_t id = 0;
    BodyState* owner = nullptr; ///< nearest body on the node or above; nullptr = static
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; ///< static or follower object; null for a body's solid
    ObjectInfo info;
    btTransform relative = btTransform::getIdentity(); ///< pose in the owner body's frame
    std::vector<Node*> chain;  ///< ancestors (parent first) when last placed
    std::vector<NodeTracker*> trackers; ///< of its node and then of each ancestor, when last placed
    std::uint64_t stamp = 0;   ///< sum of pose versions that the placed pose depends on
    Vec3 scale{0.0f};          ///< world scale baked into the shape
    physics_internal::PlacedVolume volume; ///< the shape's volume for trigger tests (pose set when tested)
    std::uint32_t shapeVersion = 0;
    bool trigger = false;
    bool dirty = false; ///< in the world's list of colliders to look at in the next sync
    bool sleepChanged = false; ///< in the world's list of colliders whose node's sleep changed
    bool parked = false; ///< static on an asleep node: out of the simulation's per-object loops
    int layer = 0;
};

/// Hands a kinematic body the pose of its node; dynamic poses are written back by the world.
struct NodeMotionState final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform&) override {}
};

/// A rigid body in the world: one simulation body whose compound shape holds the solid
/// colliders of its subtree; its triggers follow it as objects of their own.
struct BodyState {
    RigidBody* body = nullptr;
    Node* node = nullptr;
    std::uint64_t id = 0;
    NodeMotionState motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    ObjectInfo info;
    std::vector<ColliderState*> solids;    ///< id order; child i of the compound is solids[i]
    std::vector<ColliderState*> followers; ///< id order
    std::vector<Node*> chain;              ///< ancestors when the pose was last taken or written
    std::uint64_t writtenVersion = ~0ull;  ///< node pose version after the last write-back
    std::uint64_t poseStamp = ~0ull;       ///< kinematic: pose versions up the chain when last taken
    btVector3 velocityBeforeStep{0, 0, 0};
    bool kinematic = false;
    bool inWorld = false;
    int layer = 0;
};

} // namespace encore
