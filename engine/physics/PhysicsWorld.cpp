#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace encore {

namespace {

constexpr float kDefaultMargin = 0.04f;
// Ancestors a new entry has room for: deeper nodes are rare, so re-placing reaches no heap.
constexpr std::size_t kReservedChain = 16;
// Touching pairs and contact events a step has room for before its lists grow.
constexpr std::size_t kReservedContacts = 256;
// Bodies the node index has buckets for before it rehashes.
constexpr std::size_t kReservedBodies = 1024;

std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

/// Simulation damping per second that scales a velocity by 1 / (1 + drag * step) each step.
btScalar DampingFromDrag(float drag) {
    if (!(drag > 0.0f)) return 0;
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * PhysicsWorld::kFixedStep);
    const double d = 1.0 - std::pow(perStep, 1.0 / PhysicsWorld::kFixedStep);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

btTransform NodeWorldTransform(const Node& node) {
    return btTransform(ToBt(node.Rotation()), ToBt(node.Position()));
}

/// A volume's world-scaled dimensions (shared by the shape builder and the debug view).
struct ShapeDims {
    ColliderShapeType type = ColliderShapeType::Box;
    Vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int axis = 1;
};

ShapeDims DimsOf(const Collider& c, const Vec3& scaleIn) {
    const Vec3 scale = glm::abs(scaleIn);
    ShapeDims d;
    d.type = c.ShapeType();
    switch (d.type) {
    case ColliderShapeType::Box:
        d.halfExtents = glm::abs(static_cast<const BoxCollider&>(c).Size()) * scale * 0.5f;
        break;
    case ColliderShapeType::Sphere:
        d.radius = std::fabs(static_cast<const SphereCollider&>(c).Radius()) *
                   std::max({scale.x, scale.y, scale.z});
        break;
    case ColliderShapeType::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        d.axis = std::clamp(cap.Direction(), 0, 2); // loaded data may hold any number
        const float along = scale[d.axis];
        const float across = std::max(scale[(d.axis + 1) % 3], scale[(d.axis + 2) % 3]);
        d.radius = std::fabs(cap.Radius()) * across;
        d.height = std::max(std::fabs(cap.Height()) * along, 2.0f * d.radius);
        break;
    }
    }
    return d;
}

// The box keeps its size; the margin must not exceed a thin box's half thickness.
float BoxMargin(const Vec3& halfExtents) {
    const float thinnest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    return std::min(kDefaultMargin, thinnest * 0.5f);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
    switch (d.type) {
    case ColliderShapeType::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
        box->setMargin(BoxMargin(d.halfExtents));
        return box;
    }
    case ColliderShapeType::Sphere:
        return std::make_unique<btSphereShape>(d.radius);
    case ColliderShapeType::Capsule: {
        const float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
        if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
        if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
        return std::make_unique<btCapsuleShape>(d.radius, cylinder);
    }
    }
    return nullptr;
}

/// One touching collider pair of a step, keyed by the two ids (lower first).
struct Contact {
    std::uint64_t idA = 0;
    std::uint64_t idB = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<RigidBody> bodyA;
    Ref<RigidBody> bodyB;
    bool trigger = false;
    bool dynamicPair = false; ///< at least one side is a dynamic body
    bool deep = false;        ///< a point is in penetration this step
    float depth = 0.0f;       ///< smallest point distance (negative = penetration)
    Vec3 point{0.0f};
    Vec3 normalOnA{0.0f}; ///< from B towards A
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};

    bool SameKey(const Contact& o) const { return idA == o.idA && idB == o.idB; }
    bool KeyLess(const Contact& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
};

struct ContactEvent {
    enum class Type { TriggerEnter, TriggerExit, CollisionBegin };
    Type type;
    Contact contact;
};

} // namespace

// =================================================================================================

struct PhysicsWorld::Impl {
    using ColliderMap = std::map<std::uint64_t, std::unique_ptr<ColliderState>>;
    using BodyMap = std::map<std::uint64_t, std::unique_ptr<BodyState>>;
    using BodyByNode = std::unordered_map<const Node*, BodyState*>;

    struct Filter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
            const auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
            return a && b && impl->ShouldPair(*a, *b);
        }
    };

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        for (auto& row : matrix) row = 0xFFFFFFFFu;
        filter.impl = this;
        CreateSimulation();
        // Contact lists sized once: a busy step does not grow them while the game runs.
        for (auto* list : {&contacts, &current, &found}) list->reserve(kReservedContacts);
        events.reserve(kReservedContacts);
        delivering.reserve(kReservedContacts);
        bodyByNode.reserve(kReservedBodies); // no rehash while bodies come and go
    }

    ~Impl() {
        for (auto& [id, s] : colliders) s->collider->_state = nullptr;
        for (auto& [id, b] : bodies) b->body->_state = nullptr;
        for (auto& [id, b] : parkedBodies) b->body->_parked = false;
        for (auto& [id, s] : colliders) {
            if (s->object) world->removeCollisionObject(s->object.get());
        }
        for (auto& [id, b] : bodies) {
            if (b->inWorld) world->removeRigidBody(b->rigid.get());
        }
        colliders.clear();
        bodies.clear();
    }

    void CreateSimulation() {
        world.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        config.reset();
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->getPairCache()->setOverlapFilterCallback(&filter);
        world->getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Static colliders do not move by themselves: their bounds are refreshed when their node moves.
        world->setForceUpdateAllAabbs(false);
        world->setInternalTickCallback(&Impl::PreTick, this, true);
        world->setGravity(ToBt(gravity));
        used = false;
    }

    // --- pairing rules ----------------------------------------------------------------------------

    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
        if (!(matrix[a.layer & 31] & Bit(b.layer))) return false;
        const BodyState* ba = a.body;
        const BodyState* bb = b.body;
        if (!ba && !bb) return false; // static against static
        if (ba == bb) return false;   // parts of one body
        if (a.kind == ObjectInfo::Kind::Body && ba->solids.empty()) return false;
        if (b.kind == ObjectInfo::Kind::Body && bb->solids.empty()) return false;
        const bool anyTrigger = a.trigger || b.trigger;
        const bool anyDynamic = (ba && !ba->kinematic) || (bb && !bb->kinematic);
        return anyTrigger || anyDynamic;
    }

    static bool IsTriggerObject(const btCollisionObject* o) {
        return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    }

    /// Before each simulation tick: trigger manifolds are rebuilt from scratch, otherwise stale
    /// points keep a trigger pair alive for many steps after the volumes separated.
    static void PreTick(btDynamicsWorld* w, btScalar) {
        btDispatcher* d = w->getDispatcher();
        const int n = d->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
            if (!o0->isActive() && !o1->isActive()) continue; // both asleep: keep, or they would exit
            m->clearManifold();
        }
    }

    // --- colliders ------------------------------------------------------------------------------

    BodyState* ResolveOwner(const Node* node) const {
        for (const Node* n = node; n; n = n->Parent()) {
            auto it = bodyByNode.find(n);
            if (it != bodyByNode.end()) return it->second;
        }
        return nullptr;
    }

    static void SnapshotChain(const Node* node, std::vector<Node*>& chain) {
        chain.clear();
        for (Node* n = node->Parent(); n; n = n->Parent()) chain.push_back(n);
    }

    static bool ChainChanged(const Node* node, const std::vector<Node*>& chain) {
        std::size_t i = 0;
        for (Node* n = node->Parent(); n; n = n->Parent(), ++i) {
            if (i >= chain.size() || chain[i] != n) return true;
        }
        return i != chain.size();
    }

    /// Sum of the pose versions that a collider's placed pose depends on: its node and the
    /// ancestors up to (not including) its owner's node, or up to the root when static.
    static std::uint64_t Stamp(const ColliderState& s) {
        const Node* stop = s.owner ? s.owner->node : nullptr;
        std::uint64_t sum = 0;
        for (const Node* n = s.node; n && n != stop; n = n->Parent()) sum += n->PoseVersion();
        return sum;
    }

    static btTransform ColliderWorld(const ColliderState& s) {
        return btTransform(ToBt(s.node->Rotation()), ToBt(s.node->TransformPoint(s.collider->Center())));
    }

    static btTransform RelativeToOwner(const ColliderState& s) {
        const Node& bodyNode = *s.owner->node;
        if (s.node == &bodyNode) {
            return btTransform(btQuaternion::getIdentity(), ToBt(s.collider->Center() * s.node->LossyScale()));
        }
        const Quat inv = math::Inverse(bodyNode.Rotation());
        const Vec3 p = inv * (s.node->TransformPoint(s.collider->Center()) - bodyNode.Position());
        return btTransform(ToBt(math::Normalized(inv * s.node->Rotation())), ToBt(p));
    }

    static btTransform BodyTransform(const BodyState& b) { return b.rigid->getWorldTransform(); }

    void AddObject(btCollisionObject* o, int layer) {
        world->addCollisionObject(o, static_cast<int>(Bit(layer)), -1);
        used = true;
    }

    /// Puts a collider into the simulation according to its current owner and settings.
    void Place(ColliderState& s) {
        Collider& c = *s.collider;
        s.layer = s.node->Layer();
        s.trigger = c.IsTrigger();
        s.shapeVersion = c.ShapeVersion();
        s.scale = s.node->LossyScale();
        s.shape = MakeShape(DimsOf(c, s.scale));
        SnapshotChain(s.node, s.chain);
        s.stamp = Stamp(s);
        BodyState* owner = s.owner;
        if (owner) s.relative = RelativeToOwner(s);
        if (owner && !s.trigger) {
            auto& list = owner->solids;
            list.insert(std::upper_bound(list.begin(), list.end(), &s,
                                         [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; }),
                        &s);
            RebuildCompound(*owner);
            return;
        }
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.info = ObjectInfo{owner ? ObjectInfo::Kind::Follower : ObjectInfo::Kind::Static, &s, owner, s.trigger, s.layer};
        s.object->setUserPointer(&s.info);
        int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        if (owner) {
            s.object->forceActivationState(DISABLE_DEACTIVATION);
            s.object->setWorldTransform(BodyTransform(*owner) * s.relative);
            auto& list = owner->followers;
            list.insert(std::upper_bound(list.begin(), list.end(), &s,
                                         [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; }),
                        &s);
        } else {
            s.object->forceActivationState(ISLAND_SLEEPING);
            s.object->setWorldTransform(ColliderWorld(s));
        }
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        AddObject(s.object.get(), s.layer);
    }

    /// Takes a collider out of the simulation (its contacts stay until the caller drops them).
    void Unplace(ColliderState& s) {
        if (s.object) {
            world->removeCollisionObject(s.object.get());
            s.object.reset();
            if (s.owner) std::erase(s.owner->followers, &s);
        } else if (s.owner) {
            std::erase(s.owner->solids, &s);
            RebuildCompound(*s.owner); // the compound must let go of the shape before it is freed
        }
        s.shape.reset();
    }

    /// A map entry for a collider coming into the world: a spare one when there is one (so a
    /// collider switched off and on again, or a pooled node reactivated, reaches no heap).
    ColliderMap::node_type TakeColliderEntry(std::uint64_t id) {
        if (spareColliders.empty()) {
            ColliderMap staging;
            staging.emplace(id, std::make_unique<ColliderState>());
            staging.begin()->second->chain.reserve(kReservedChain);
            return staging.extract(staging.begin());
        }
        ColliderMap::node_type entry = std::move(spareColliders.back());
        spareColliders.pop_back();
        entry.key() = id;
        ColliderState& s = *entry.mapped();
        std::vector<Node*> chain = std::move(s.chain); // keeps its capacity
        s = ColliderState{};
        s.chain = std::move(chain);
        s.chain.clear();
        return entry;
    }

    void AddCollider(Collider& c) {
        ColliderMap::node_type entry = TakeColliderEntry(c.Id());
        ColliderState& s = *entry.mapped();
        s.collider = &c;
        s.node = &c.GetNode();
        s.id = c.Id();
        s.owner = ResolveOwner(s.node);
        c._state = &s;
        colliders.insert(std::move(entry));
        Place(s);
    }

    void RemoveCollider(Collider& c) {
        auto it = colliders.find(c.Id());
        if (it == colliders.end()) return;
        Unplace(*it->second);
        DropContactsOf(c.Id());
        c._state = nullptr;
        spareColliders.push_back(colliders.extract(it));
    }

    /// Re-resolves the owner of every collider (after a body came or went).
    void ReassignOwners() {
        for (auto& [id, s] : colliders) {
            BodyState* owner = ResolveOwner(s->node);
            if (owner == s->owner) continue;
            Unplace(*s);
            s->owner = owner;
            Place(*s);
        }
    }

    // --- bodies ---------------------------------------------------------------------------------

    void RemoveBodyObjects(BodyState& b) {
        if (b.inWorld) world->removeRigidBody(b.rigid.get());
        b.inWorld = false;
        for (ColliderState* f : b.followers) world->removeCollisionObject(f->object.get());
    }

    void AddBodyObjects(BodyState& b) {
        btRigidBody& r = *b.rigid;
        world->addRigidBody(&r, static_cast<int>(Bit(b.layer)), -1);
        b.inWorld = true;
        used = true;
        if (!b.kinematic && !b.body->UseGravity()) r.setGravity(btVector3(0, 0, 0));
        for (ColliderState* f : b.followers) AddObject(f->object.get(), f->layer);
    }

    /// Applies mass, mode, gravity, drag and frozen axes to a body that is out of the simulation.
    void ApplyBodySettings(BodyState& b) {
        const RigidBody& rb = *b.body;
        btRigidBody& r = *b.rigid;
        const bool wasKinematic = b.kinematic;
        b.kinematic = rb.IsKinematic();
        b.layer = b.node->Layer();
        b.info.layer = b.layer;
        if (b.kinematic) {
            r.setMassProps(0, btVector3(0, 0, 0)); // this sets the static flag, replaced next
            r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
            r.forceActivationState(DISABLE_DEACTIVATION);
            const btTransform pose = NodeWorldTransform(*b.node);
            b.motion.pose = pose;
            r.setWorldTransform(pose);
            r.setInterpolationWorldTransform(pose);
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            const btScalar mass = std::max(rb.Mass(), 0.0001f);
            if (!b.solids.empty()) b.compound->calculateLocalInertia(mass, inertia);
            r.setCollisionFlags(r.getCollisionFlags() &
                                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
            r.setMassProps(mass, inertia);
            r.updateInertiaTensor();
            if (wasKinematic) {
                // A kinematic body's velocity is derived from its node's motion: it does not carry over.
                r.setLinearVelocity(btVector3(0, 0, 0));
                r.setAngularVelocity(btVector3(0, 0, 0));
            }
            r.forceActivationState(ACTIVE_TAG);
            r.setDeactivationTime(0);
        }
        int flags = r.getFlags();
        flags = rb.UseGravity() ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
        r.setFlags(flags);
        r.setDamping(DampingFromDrag(rb.Drag()), DampingFromDrag(rb.AngularDrag()));
        const int k = rb.Constraints();
        r.setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1,
                                    (k & kFreezePositionZ) ? 0 : 1));
        r.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1,
                                     (k & kFreezeRotationZ) ? 0 : 1));
    }

    void ResetBody(BodyState& b) {
        RemoveBodyObjects(b);
        ApplyBodySettings(b);
        AddBodyObjects(b);
    }

    /// Empties a body's compound shape; emptied, it is as a new one (children come back in
    /// the same order and build the same tree).
    static void ClearCompound(btCompoundShape& compound) {
        for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    }

    void RebuildCompound(BodyState& b) {
        RemoveBodyObjects(b);
        btCompoundShape& compound = *b.compound;
        ClearCompound(compound);
        for (ColliderState* s : b.solids) compound.addChildShape(s->relative, s->shape.get());
        b.rigid->setCollisionShape(&compound);
        ApplyBodySettings(b);
        AddBodyObjects(b);
    }

    /// A map entry for a body coming into the world: a spare one when there is one; its lists
    /// keep their capacity.
    BodyMap::node_type TakeBodyEntry(std::uint64_t id) {
        if (spareBodies.empty()) {
            BodyMap staging;
            staging.emplace(id, std::make_unique<BodyState>());
            staging.begin()->second->chain.reserve(kReservedChain);
            return staging.extract(staging.begin());
        }
        BodyMap::node_type entry = std::move(spareBodies.back());
        spareBodies.pop_back();
        entry.key() = id;
        BodyState& b = *entry.mapped();
        std::vector<ColliderState*> solids = std::move(b.solids);
        std::vector<ColliderState*> followers = std::move(b.followers);
        std::vector<Node*> chain = std::move(b.chain);
        b.rigid.reset(); // before the shape it uses
        b = BodyState{};
        b.solids = std::move(solids);
        b.followers = std::move(followers);
        b.chain = std::move(chain);
        b.solids.clear();
        b.followers.clear();
        b.chain.clear();
        return entry;
    }

    /// The entry a body left when it was switched off, with its simulation objects and lists;
    /// everything else is as in a new entry.
    BodyMap::node_type Unpark(BodyMap::iterator parked) {
        BodyMap::node_type entry = parkedBodies.extract(parked);
        BodyState& b = *entry.mapped();
        std::unique_ptr<btCompoundShape> compound = std::move(b.compound);
        std::unique_ptr<btRigidBody> rigid = std::move(b.rigid);
        std::vector<ColliderState*> solids = std::move(b.solids);
        std::vector<ColliderState*> followers = std::move(b.followers);
        std::vector<Node*> chain = std::move(b.chain);
        b = BodyState{};
        b.compound = std::move(compound);
        b.rigid = std::move(rigid);
        b.solids = std::move(solids);
        b.followers = std::move(followers);
        b.chain = std::move(chain);
        b.solids.clear();
        b.followers.clear();
        b.chain.clear();
        return entry;
    }

    void AddBody(RigidBody& rb) {
        Node& node = rb.GetNode();
        if (bodyByNode.count(&node)) {
            Log::Error("RigidBody on node '" + node.Name() + "': the node already has a rigid body; this one is ignored");
            return;
        }
        const auto parked = rb._parked ? parkedBodies.find(rb.Id()) : parkedBodies.end();
        BodyMap::node_type entry = parked != parkedBodies.end() ? Unpark(parked) : TakeBodyEntry(rb.Id());
        rb._parked = false;
        BodyState& b = *entry.mapped();
        b.body = &rb;
        b.node = &node;
        b.id = rb.Id();
        b.motion.pose = NodeWorldTransform(node);
        if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, 0);
        btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.Mass(), 0.0001f), &b.motion, b.compound.get());
        if (b.rigid) {
            // The body this component had before: built again in place, it starts exactly as a
            // new one would, without reaching the heap.
            btRigidBody* rigid = b.rigid.get();
            rigid->~btRigidBody();
            new (rigid) btRigidBody(info);
        } else {
            b.rigid = std::make_unique<btRigidBody>(info);
        }
        b.info = ObjectInfo{ObjectInfo::Kind::Body, nullptr, &b, false, node.Layer()};
        b.rigid->setUserPointer(&b.info);
        b.kinematic = !rb.IsKinematic(); // forces the mode switch below to run in full
        ApplyBodySettings(b);
        b.rigid->setLinearVelocity(btVector3(0, 0, 0));
        b.rigid->setAngularVelocity(btVector3(0, 0, 0));
        SnapshotChain(&node, b.chain);
        b.writtenVersion = node.PoseVersion();
        rb._state = &b;
        if (spareBodyNodes.empty()) {
            bodyByNode.emplace(&node, &b);
        } else {
            BodyByNode::node_type byNode = std::move(spareBodyNodes.back());
            spareBodyNodes.pop_back();
            byNode.key() = &node;
            byNode.mapped() = &b;
            bodyByNode.insert(std::move(byNode));
        }
        bodies.insert(std::move(entry));
        AddBodyObjects(b);
        ReassignOwners();
    }

    void RemoveBody(RigidBody& rb) {
        auto it = bodies.find(rb.Id());
        if (it == bodies.end()) return;
        BodyState& b = *it->second;
        RemoveBodyObjects(b);
        ClearCompound(*b.compound); // its children's shapes are freed below
        b.rigid->setCollisionShape(b.compound.get());
        spareBodyNodes.push_back(bodyByNode.extract(b.node));
        // Its colliders move to the next body above, or become static.
        std::vector<ColliderState*>& parts = partsScratch;
        parts.assign(b.solids.begin(), b.solids.end());
        parts.insert(parts.end(), b.followers.begin(), b.followers.end());
        std::sort(parts.begin(), parts.end(), [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; });
        b.solids.clear();
        b.followers.clear();
        for (ColliderState* s : parts) {
            if (s->object) s->object.reset(); // already out of the simulation
            s->shape.reset();
            s->owner = ResolveOwner(s->node);
            Place(*s);
        }
        rb._state = nullptr;
        // Kept for this component: switched on again, it takes back its simulation objects.
        rb._parked = true;
        parkedBodies.insert(bodies.extract(it));
    }

    /// A body component goes away: what was kept for it serves the next body to come in.
    void ForgetBody(RigidBody& rb) {
        if (!rb._parked) return;
        rb._parked = false;
        const auto parked = parkedBodies.find(rb.Id());
        if (parked == parkedBodies.end()) return;
        BodyMap::node_type entry = parkedBodies.extract(parked);
        BodyState& b = *entry.mapped();
        b.rigid.reset(); // before the shape it uses
        b.compound.reset();
        spareBodies.push_back(std::move(entry));
    }

    // --- syncing from the scene ----------------------------------------------------------------

    void SyncBodies() {
        for (auto& [id, bp] : bodies) {
            BodyState& b = *bp;
            if (b.node->Layer() != b.layer || b.body->IsKinematic() != b.kinematic) ResetBody(b);
            btRigidBody& r = *b.rigid;
            const bool chainChanged = ChainChanged(b.node, b.chain);
            if (chainChanged) SnapshotChain(b.node, b.chain);
            if (b.kinematic) {
                const btTransform pose = NodeWorldTransform(*b.node);
                b.motion.pose = pose;
                r.setWorldTransform(pose);
                world->updateSingleAabb(&r);
            } else if (chainChanged || b.node->PoseVersion() != b.writtenVersion) {
                // Code moved the body (a tween, a re-parent): the simulation takes the new pose.
                const btTransform pose = NodeWorldTransform(*b.node);
                r.setWorldTransform(pose);
                r.setInterpolationWorldTransform(pose);
                r.activate(true);
                b.writtenVersion = b.node->PoseVersion();
                world->updateSingleAabb(&r);
            }
        }
    }

    void SyncColliders() {
        for (auto& [id, sp] : colliders) {
            ColliderState& s = *sp;
            const Collider& c = *s.collider;
            if (ChainChanged(s.node, s.chain)) {
                BodyState* owner = ResolveOwner(s.node);
                Unplace(s);
                s.owner = owner;
                Place(s);
                continue;
            }
            const std::uint64_t stamp = Stamp(s);
            const bool moved = stamp != s.stamp;
            bool rebuild = c.ShapeVersion() != s.shapeVersion || c.IsTrigger() != s.trigger ||
                           s.node->Layer() != s.layer;
            if (!rebuild && (moved || s.owner) && s.node->LossyScale() != s.scale) rebuild = true;
            if (rebuild) {
                Unplace(s);
                Place(s);
                continue;
            }
            if (!moved) continue;
            s.stamp = stamp;
            if (!s.owner) {
                s.object->setWorldTransform(ColliderWorld(s));
                s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
                world->updateSingleAabb(s.object.get());
                continue;
            }
            s.relative = RelativeToOwner(s);
            if (!s.object) {
                const auto& list = s.owner->solids;
                const auto index = static_cast<int>(std::find(list.begin(), list.end(), &s) - list.begin());
                s.owner->compound->updateChildTransform(index, s.relative, true);
                if (s.owner->inWorld) world->updateSingleAabb(s.owner->rigid.get());
            }
        }
    }

    void SyncFollowers() {
        for (auto& [id, bp] : bodies) {
            const btTransform body = BodyTransform(*bp);
            for (ColliderState* f : bp->followers) {
                f->object->setWorldTransform(body * f->relative);
                f->object->setInterpolationWorldTransform(f->object->getWorldTransform());
                world->updateSingleAabb(f->object.get());
            }
        }
    }

    void Sync() {
        // An emptied world (a scene was unloaded) starts afresh, so that runs repeat exactly.
        if (used && colliders.empty() && bodies.empty()) CreateSimulation();
        if (readdAll) {
            readdAll = false;
            for (auto& [id, s] : colliders) {
                if (s->object && !s->owner) {
                    world->removeCollisionObject(s->object.get());
                    AddObject(s->object.get(), s->layer);
                }
            }
            for (auto& [id, b] : bodies) ResetBody(*b);
        }
        SyncBodies();
        SyncColliders();
        SyncFollowers();
    }

    // --- contacts --------------------------------------------------------------------------------

    ColliderState* ColliderOf(const btCollisionObject* o, int childIndex) const {
        const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) return nullptr;
        if (info->kind != ObjectInfo::Kind::Body) return info->collider;
        const auto& solids = info->body->solids;
        if (solids.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[static_cast<std::size_t>(childIndex)];
        return solids.front();
    }

    static Vec3 VelocityBefore(const BodyState* b) { return b ? FromBt(b->velocityBeforeStep) : Vec3{0.0f}; }

    void CollectContacts() {
        found.clear();
        const int n = dispatcher->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            ColliderState* s0 = ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
            ColliderState* s1 = ColliderOf(m->getBody1(), m->getContactPoint(0).m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            int deepest = 0;
            for (int p = 1; p < points; ++p) {
                if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
            }
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            Contact c;
            const bool swap = s1->id < s0->id;
            ColliderState* a = swap ? s1 : s0;
            ColliderState* b = swap ? s0 : s1;
            c.idA = a->id;
            c.idB = b->id;
            c.a = a->collider;
            c.b = b->collider;
            c.bodyA = a->owner ? a->owner->body : nullptr;
            c.bodyB = b->owner ? b->owner->body : nullptr;
            c.trigger = a->trigger || b->trigger;
            c.dynamicPair = (a->owner && !a->owner->kinematic) || (b->owner && !b->owner->kinematic);
            c.depth = pt.getDistance();
            c.deep = c.depth < 0;
            c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            const Vec3 normalOnBody0 = FromBt(pt.m_normalWorldOnB); // points from body 1 to body 0
            c.normalOnA = swap ? -normalOnBody0 : normalOnBody0;
            c.velocityA = VelocityBefore(a->owner);
            c.velocityB = VelocityBefore(b->owner);
            found.push_back(std::move(c));
        }
        std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) {
            if (!x.SameKey(y)) return x.KeyLess(y);
            return x.depth < y.depth; // the deepest first among one pair's manifolds
        });
        // One entry per pair; a pair starts touching in penetration and stays while it has points.
        current.clear();
        std::size_t prev = 0;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (i > 0 && found[i].SameKey(found[i - 1])) continue;
            while (prev < contacts.size() && contacts[prev].KeyLess(found[i])) ++prev;
            const bool wasTouching = prev < contacts.size() && contacts[prev].SameKey(found[i]);
            if (found[i].deep || wasTouching) current.push_back(found[i]);
        }
        // Diff against the previous step, in key order.
        events.clear();
        std::size_t p = 0;
        std::size_t q = 0;
        while (p < contacts.size() || q < current.size()) {
            if (q == current.size() || (p < contacts.size() && contacts[p].KeyLess(current[q]))) {
                if (contacts[p].trigger) events.push_back({ContactEvent::Type::TriggerExit, contacts[p]});
                ++p;
            } else if (p == contacts.size() || current[q].KeyLess(contacts[p])) {
                const Contact& c = current[q];
                if (c.trigger) {
                    events.push_back({ContactEvent::Type::TriggerEnter, c});
                } else if (c.dynamicPair) {
                    events.push_back({ContactEvent::Type::CollisionBegin, c});
                }
                ++q;
            } else {
                ++p;
                ++q;
            }
        }
        contacts.swap(current);
    }

    void DropContactsOf(std::uint64_t id) {
        std::erase_if(contacts, [id](const Contact& c) { return c.idA == id || c.idB == id; });
    }

    static bool Live(const Ref<Collider>& c) { return c && c->InWorld(); }

    /// Sends one side of an event to the collider's node and, for a part of a compound body,
    /// to the body's node as well.
    template <class Send>
    static void SendToSide(const Ref<Collider>& self, const Ref<RigidBody>& body, const Ref<Collider>& other, Send send) {
        if (!Live(self) || !Live(other)) return;
        Node* own = &self->GetNode();
        send(*own);
        if (!Live(self) || !Live(other)) return;
        RigidBody* rb = body.Get();
        if (rb && !rb->IsDestroyed() && &rb->GetNode() != own) send(rb->GetNode());
    }

    void Deliver() {
        delivering.swap(events);
        for (const ContactEvent& e : delivering) {
            const Contact& c = e.contact;
            if (!Live(c.a) || !Live(c.b)) continue;
            switch (e.type) {
            case ContactEvent::Type::TriggerEnter:
                SendToSide(c.a, c.bodyA, c.b, [&](Node& n) { n.SendTriggerEnter(*c.b); });
                SendToSide(c.b, c.bodyB, c.a, [&](Node& n) { n.SendTriggerEnter(*c.a); });
                break;
            case ContactEvent::Type::TriggerExit:
                SendToSide(c.a, c.bodyA, c.b, [&](Node& n) { n.SendTriggerExit(*c.b); });
                SendToSide(c.b, c.bodyB, c.a, [&](Node& n) { n.SendTriggerExit(*c.a); });
                break;
            case ContactEvent::Type::CollisionBegin: {
                Collision onA{c.b, c.bodyB, c.point, c.normalOnA, c.velocityB - c.velocityA};
                Collision onB{c.a, c.bodyA, c.point, -c.normalOnA, c.velocityA - c.velocityB};
                SendToSide(c.a, c.bodyA, c.b, [&](Node& n) { n.SendCollisionBegin(onA); });
                SendToSide(c.b, c.bodyB, c.a, [&](Node& n) { n.SendCollisionBegin(onB); });
                break;
            }
            }
        }
        delivering.clear();
    }

    // --- stepping ------------------------------------------------------------------------------

    void Step() {
        Sync();
        for (auto& [id, b] : bodies) b->velocityBeforeStep = b->rigid->getLinearVelocity();
        // maxSubSteps 0: exactly one simulation tick of the given length, no interpolation.
        world->stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
        ++steps;
        for (auto& [id, bp] : bodies) {
            BodyState& b = *bp;
            if (b.kinematic || !b.inWorld) continue;
            const btTransform& t = b.rigid->getWorldTransform();
            b.node->SetPositionAndRotation(FromBt(t.getOrigin()), math::Normalized(FromBt(t.getRotation())));
            b.writtenVersion = b.node->PoseVersion();
        }
        CollectContacts();
        Deliver();
    }

    PhysicsWorld& self;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    Filter filter;
    std::uint32_t matrix[32];
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    ColliderMap colliders; // id order
    BodyMap bodies;        // id order
    BodyByNode bodyByNode;
    // Entries of colliders and bodies that left the world, kept for the next ones to come in.
    std::vector<ColliderMap::node_type> spareColliders;
    std::vector<BodyMap::node_type> spareBodies;
    BodyMap parkedBodies; // by the id of the switched-off body component they belong to
    std::vector<BodyByNode::node_type> spareBodyNodes;
    std::vector<ColliderState*> partsScratch; // RemoveBody's list of the colliders to re-place
    std::vector<Contact> contacts; // touching pairs after the last step, key order
    std::vector<Contact> current;
    std::vector<Contact> found;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;
    std::vector<std::pair<const btCollisionObject*, int>> overlapHits; // OverlapBox scratch
    std::vector<ColliderState*> overlapFound;                          // OverlapBox scratch
    std::uint64_t steps = 0;
    bool readdAll = false;
    bool used = false;
};

// =================================================================================================

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _impl(std::make_unique<Impl>(*this)), _runtime(runtime) {
    _hookId = _runtime.AddHook(FramePhase::FixedStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() { _runtime.RemoveHook(_hookId); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics::SetLayerCollision: layers must lie in 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    auto& m = _impl->matrix;
    const std::uint32_t before = m[a];
    if (collide) {
        m[a] |= Bit(b);
        m[b] |= Bit(a);
    } else {
        m[a] &= ~Bit(b);
        m[b] &= ~Bit(a);
    }
    // Pairs are filtered when they form: a change re-forms every pair at the next sync.
    if (m[a] != before) _impl->readdAll = true;
}

bool PhysicsWorld::LayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_impl->matrix[a] & Bit(b)) != 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return ValidLayer(layer) ? _impl->matrix[layer] : 0u; }

Vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _impl->gravity = gravity;
    _impl->world->setGravity(ToBt(gravity));
    for (auto& [id, b] : _impl->bodies) {
        if (b->body->UseGravity() && !b->kinematic) {
            b->rigid->setGravity(ToBt(gravity));
            b->rigid->activate(true);
        }
    }
}

void PhysicsWorld::Step() { _impl->Step(); }

void PhysicsWorld::SyncFromScene() { _impl->Sync(); }

std::uint64_t PhysicsWorld::StepCount() const { return _impl->steps; }

std::size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }

void PhysicsWorld::Add(Collider& collider) {
    if (collider._state) return;
    _impl->AddCollider(collider);
}

void PhysicsWorld::Remove(Collider& collider) { _impl->RemoveCollider(collider); }

void PhysicsWorld::Add(RigidBody& body) {
    if (body._state) return;
    _impl->AddBody(body);
}

void PhysicsWorld::Remove(RigidBody& body) { _impl->RemoveBody(body); }

void PhysicsWorld::Forget(RigidBody& body) { _impl->ForgetBody(body); }

void PhysicsWorld::BodyPropertiesChanged(RigidBody& body) {
    if (body._state) _impl->ResetBody(*body._state);
}

// --- queries ------------------------------------------------------------------------------------

namespace {

/// The filter every query applies: the object's layer in the mask, triggers only when asked,
/// never a body without solid colliders.
bool QueryAccepts(const btCollisionObject* o, std::uint32_t mask, bool includeTriggers) {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return false;
    if (!(mask & Bit(info->layer))) return false;
    if (info->trigger && !includeTriggers) return false;
    if (info->kind == ObjectInfo::Kind::Body && info->body->solids.empty()) return false;
    return true;
}

/// Hits at the very start of a cast mean the cast began inside a collider: those are skipped.
constexpr btScalar kStartFraction = btScalar(1e-6);

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::uint32_t mask;
    bool triggers;
    int child = -1;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestConvexResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::uint32_t mask;
    bool triggers;
    int child = -1;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* query, std::uint32_t mask, bool triggers,
                    std::vector<std::pair<const btCollisionObject*, int>>& hits)
        : query(query), mask(mask), triggers(triggers), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool firstIsQuery = w0->getCollisionObject() == query;
        hits.emplace_back(firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject(),
                          firstIsQuery ? index1 : index0);
        return 0;
    }
    const btCollisionObject* query;
    std::uint32_t mask;
    bool triggers;
    std::vector<std::pair<const btCollisionObject*, int>>& hits; ///< the world's reused scratch list
};

void FillHit(ColliderState* s, const btVector3& point, const btVector3& normal, float distance, RaycastHit& hit) {
    hit.collider = s->collider;
    hit.rigidBody = s->owner ? s->owner->body : nullptr;
    hit.point = FromBt(point);
    hit.normal = math::Normalized(FromBt(normal));
    hit.distance = distance;
}

} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float distance, std::uint32_t mask,
                           RaycastHit& hit, bool includeTriggers) {
    hit = RaycastHit{};
    const Vec3 dir = math::Normalized(direction);
    if (!(distance > 0.0f) || math::Length(dir) < 0.5f) return false;
    _impl->Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * std::min(distance, 1.0e6f));
    RayCallback cb(from, to, mask, includeTriggers);
    _impl->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderState* s = _impl->ColliderOf(cb.m_collisionObject, cb.child);
    if (!s) return false;
    FillHit(s, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * std::min(distance, 1.0e6f), hit);
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float distance,
                              std::uint32_t mask, RaycastHit& hit, bool includeTriggers) {
    hit = RaycastHit{};
    const Vec3 dir = math::Normalized(direction);
    if (!(distance > 0.0f) || !(radius > 0.0f) || math::Length(dir) < 0.5f) return false;
    _impl->Sync();
    const float length = std::min(distance, 1.0e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    btSphereShape sphere(radius);
    SweepCallback cb(from, to, mask, includeTriggers);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    _impl->world->convexSweepTest(&sphere, start, end, cb, 0);
    if (!cb.hasHit()) return false;
    ColliderState* s = _impl->ColliderOf(cb.m_hitCollisionObject, cb.child);
    if (!s) return false;
    FillHit(s, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length, hit);
    return true;
}

void PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                              bool includeTriggers, std::vector<Collider*>& out) {
    out.clear();
    const Vec3 half = glm::abs(halfExtents);
    _impl->Sync();
    // The query box lives on the stack and the lists are the world's own: a query per frame
    // does not touch the heap.
    btBoxShape box(ToBt(half));
    box.setMargin(BoxMargin(half));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(btTransform(ToBt(math::Normalized(rotation)), ToBt(center)));
    std::vector<std::pair<const btCollisionObject*, int>>& hits = _impl->overlapHits;
    hits.clear();
    OverlapCallback cb(&query, mask, includeTriggers, hits);
    _impl->world->contactTest(&query, cb);
    std::vector<ColliderState*>& found = _impl->overlapFound;
    found.clear();
    for (const auto& [object, child] : hits) {
        if (ColliderState* s = _impl->ColliderOf(object, child)) found.push_back(s);
    }
    std::sort(found.begin(), found.end(), [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (ColliderState* s : found) out.push_back(s->collider);
}

// --- debug view ----------------------------------------------------------------------------------

void PhysicsWorld::DebugShapes(std::vector<ColliderDebugShape>& out) {
    out.clear();
    _impl->Sync();
    for (auto& [id, sp] : _impl->colliders) {
        const ColliderState& s = *sp;
        btTransform t = s.object ? s.object->getWorldTransform() : s.owner->rigid->getWorldTransform() * s.relative;
        const ShapeDims d = DimsOf(*s.collider, s.scale);
        ColliderDebugShape shape;
        shape.collider = s.collider;
        shape.type = d.type;
        shape.position = FromBt(t.getOrigin());
        shape.rotation = math::Normalized(FromBt(t.getRotation()));
        shape.halfExtents = d.halfExtents;
        shape.radius = d.radius;
        shape.height = d.height;
        shape.axis = d.axis;
        shape.isTrigger = s.trigger;
        shape.isStatic = s.owner == nullptr;
        shape.isKinematic = s.owner && s.owner->kinematic;
        out.push_back(shape);
    }
}

} // namespace encore
