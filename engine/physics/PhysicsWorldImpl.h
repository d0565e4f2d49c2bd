// The simulation behind a PhysicsWorld: the Bullet world, the state of every collider and body
// in it, and the contact lists of the last step. Internal to the physics folder. Its work lives
// in one file per kind: PhysicsWorld.cpp (the world and its pairing rules), ColliderSync.cpp
// (colliders and bodies in and out, following the scene), ContactTracking.cpp (the step, the
// touching pairs and their events), PhysicsQueries.cpp (casts, overlaps, debug shapes).
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace encore {

namespace physics_internal {

// Ancestors a new entry has room for: deeper nodes are rare, so re-placing reaches no heap.
inline constexpr std::size_t kReservedChain = 16;
// Room for the solid and riding colliders of a body made ahead of its coming into the world.
inline constexpr std::size_t kReservedBodyParts = 4;
// Room for the colliders on one node that a new tracker has.
inline constexpr std::size_t kReservedOwn = 4;
// Touching pairs and contact events a step has room for before its lists grow.
inline constexpr std::size_t kReservedContacts = 256;
// Contact points the solver has room for before its arrays grow: far more than a course makes.
inline constexpr int kReservedSolverContacts = 512;
// Metres a moving static trigger's broad-phase bounds reach beyond its volume.
inline constexpr btScalar kLooseTriggerMargin = 0.5f;
// Bodies the node index has buckets for before it rehashes.
inline constexpr std::size_t kReservedBodies = 1024;
// Changed nodes and colliders to look at that a sync has room for before its lists grow.
inline constexpr std::size_t kReservedChanges = 4096;

inline std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

inline bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

/// A volume's world-scaled dimensions (shared by the shape builder and the debug view).
struct ShapeDims {
    ColliderShapeType type = ColliderShapeType::Box;
    Vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int axis = 1;
};

ShapeDims DimsOf(const Collider& c, const Vec3& scale);

/// The collision margin of a box: the default, but never more than half a thin box's thickness.
float BoxMargin(const Vec3& halfExtents);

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

} // namespace physics_internal

struct PhysicsWorld::Impl {
    using Contact = physics_internal::Contact;
    using ContactEvent = physics_internal::ContactEvent;
    using ColliderMap = std::map<std::uint64_t, std::unique_ptr<ColliderState>>;
    using BodyMap = std::map<std::uint64_t, std::unique_ptr<BodyState>>;
    using BodyByNode = std::unordered_map<const Node*, BodyState*>;

    /// Runs the narrow phase of solid pairs as usual; trigger pairs get no contact manifolds:
    /// after the solid pairs, they are tested for overlap alone (FindTriggerTouches).
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, Impl& impl) : btCollisionDispatcher(config), impl(impl) {}
        bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
            return !IsTriggerObject(o0) && !IsTriggerObject(o1) && btCollisionDispatcher::needsCollision(o0, o1);
        }
        void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* d) override {
            btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, d);
            impl.FindTriggerTouches(*pairs);
        }
        Impl& impl;
    };

    /// The solver, with its per-step arrays sized when the world is made: the first step that
    /// reaches a new number of contact points or bodies does not reach the heap.
    struct Solver final : btSequentialImpulseConstraintSolver {
        Solver() {
            using physics_internal::kReservedSolverContacts;
            m_tmpSolverBodyPool.reserve(kReservedSolverContacts);
            m_tmpSolverContactConstraintPool.reserve(kReservedSolverContacts);
            m_tmpSolverContactFrictionConstraintPool.reserve(2 * kReservedSolverContacts);
            m_orderTmpConstraintPool.reserve(kReservedSolverContacts);
            m_orderFrictionConstraintPool.reserve(2 * kReservedSolverContacts);
        }
    };

    /// The dynamics world with a cheaper refresh of bounds: a static or kinematic object whose
    /// bounds come out as the broad phase holds them is left alone, so a body or follower that
    /// stands still (or turns in place) costs no broad-phase update and no pair search per step.
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override {
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* o = m_collisionObjects[i];
                if (m_forceUpdateAllAabbs || o->isActive()) RefreshAabb(o);
            }
        }
        /// updateSingleAabb, skipped when the object's bounds would stay as they are.
        void RefreshAabb(btCollisionObject* o) {
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (proxy && o->isStaticOrKinematicObject()) {
                btVector3 low, high;
                o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
                // The contact threshold the world adds to every object's bounds.
                const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
                if (low - threshold == proxy->m_aabbMin && high + threshold == proxy->m_aabbMax) return;
            }
            updateSingleAabb(o);
        }
        /// The bounds of a static trigger that moves (a patrol's hit volume), kept loose: grown
        /// by kLooseTriggerMargin and renewed only when the volume leaves them, not at every
        /// step it moves. Such a trigger pairs only with bodies and each of its pairs is tested
        /// for overlap on its own, so looser bounds change no contact, and a query tests the
        /// shape itself.
        void RefreshLooseAabb(btCollisionObject* o) {
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            btVector3 low, high;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
            const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
            low -= threshold;
            high += threshold;
            const btVector3& held0 = proxy->m_aabbMin;
            const btVector3& held1 = proxy->m_aabbMax;
            if (held0.x() <= low.x() && held0.y() <= low.y() && held0.z() <= low.z() && high.x() <= held1.x() &&
                high.y() <= held1.y() && high.z() <= held1.z() && KeepMoving(static_cast<btDbvtProxy*>(proxy))) {
                return;
            }
            using physics_internal::kLooseTriggerMargin;
            const btVector3 loose(kLooseTriggerMargin, kLooseTriggerMargin, kLooseTriggerMargin);
            m_broadphasePairCache->setAabb(proxy, low - loose, high + loose, m_dispatcher1);
        }
        /// Keeps a proxy whose bounds stay as they are among the broad phase's moving ones, as
        /// telling it of the same bounds again would (to the head of the current stage, with no
        /// search for pairs): settled among the still ones, a moving trigger would come back out
        /// at its next renewal and have their tree rebalanced each time. False when it has
        /// settled already: then only a renewal brings it back.
        bool KeepMoving(btDbvtProxy* proxy) {
            auto& bp = static_cast<btDbvtBroadphase&>(*m_broadphasePairCache);
            if (proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
            btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
            if (proxy->links[0]) {
                proxy->links[0]->links[1] = proxy->links[1];
            } else {
                from = proxy->links[1];
            }
            if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
            btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
            proxy->links[0] = nullptr;
            proxy->links[1] = to;
            if (to) to->links[0] = proxy;
            to = proxy;
            proxy->stage = bp.m_stageCurrent;
            return true;
        }
        /// Takes a static object out of the loops the world runs over all its objects every
        /// step; the broad phase keeps it, so its pairs and the queries that meet it stay as
        /// they are. DropParked closes the gaps: until then the object keeps its place.
        static void Park(btCollisionObject* o) { o->setWorldArrayIndex(-1); }
        /// Removes the parked objects from the list, keeping the order of the others (the
        /// bodies' order decides the order of the solver's islands).
        void DropParked() {
            int kept = 0;
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* o = m_collisionObjects[i];
                if (o->getWorldArrayIndex() < 0) continue;
                o->setWorldArrayIndex(kept);
                m_collisionObjects[kept++] = o;
            }
            m_collisionObjects.resizeNoInitialize(kept);
        }
        /// Puts a parked object back into the list (at its end: the order of static objects
        /// decides nothing).
        void Unpark(btCollisionObject* o) {
            o->setWorldArrayIndex(m_collisionObjects.size());
            m_collisionObjects.push_back(o);
        }
        /// Takes an object out of the simulation, parked or not.
        void RemoveObject(btCollisionObject* o) {
            if (o->getWorldArrayIndex() >= 0) {
                removeCollisionObject(o);
                return;
            }
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
            getBroadphase()->destroyProxy(proxy, m_dispatcher1);
            o->setBroadphaseHandle(nullptr);
        }
    };

    /// A collider pair of a trigger found touching in the step's narrow phase (or not tested:
    /// both sides asleep).
    struct TriggerTouch {
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        btScalar separation = 0; ///< negative: overlapping
        bool tested = false;
    };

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

    explicit Impl(PhysicsWorld& owner);

    ~Impl();

    void CreateSimulation();

    // --- pairing rules ----------------------------------------------------------------------------

    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const;

    static bool IsTriggerObject(const btCollisionObject* o);

    // --- colliders ------------------------------------------------------------------------------

    BodyState* ResolveOwner(const Node* node) const;

    static void SnapshotChain(const Node* node, std::vector<Node*>& chain);

    static bool ChainChanged(const Node* node, const std::vector<Node*>& chain);

    /// Sum of the pose versions that a collider's placed pose depends on: its node and the
    /// ancestors up to (not including) its owner's node, or up to the root when static.
    static std::uint64_t Stamp(const ColliderState& s);

    /// Sum of the pose versions of a node and its ancestors up to (not including) `stop`, or up
    /// to the root: unchanged, so is its pose relative to `stop` (its world pose without one).
    static std::uint64_t ChainStamp(const Node* node, const Node* stop = nullptr);

    static btTransform ColliderWorld(const ColliderState& s);

    static btTransform RelativeToOwner(const ColliderState& s);

    static btTransform BodyTransform(const BodyState& b) { return b.rigid->getWorldTransform(); }

    void AddObject(btCollisionObject* o, int layer);

    /// Puts a collider into the simulation according to its current owner and settings.
    void Place(ColliderState& s);

    /// Takes a collider out of the simulation (its contacts stay until the caller drops them).
    void Unplace(ColliderState& s);

    /// Makes an entry as a new one, but its lists keep their capacity (a new one gets its room).
    static void ResetColliderEntry(ColliderState& s);

    /// A map entry for a collider coming into the world: a spare one when there is one (so a
    /// collider switched off and on again, or a pooled node reactivated, reaches no heap).
    ColliderMap::node_type TakeColliderEntry(std::uint64_t id);

    /// Makes spare entries until there are at least this many colliders', trackers', bodies' and
    /// body index nodes' (see PhysicsWorld::ReserveForDormant).
    void MakeSpares(std::size_t colliderCount, std::size_t trackerCount, std::size_t bodyCount, std::size_t bodyNodeCount);

    void AddCollider(Collider& c);

    void RemoveCollider(Collider& c);

    /// Re-resolves the owner of every collider (after a body came or went).
    void ReassignOwners();

    // --- change tracking --------------------------------------------------------------------------

    /// The tracker of a node, made (or taken from the spares) when the node has none.
    NodeTracker& TrackerOf(Node& node);

    /// Registers a placed collider with the trackers of its node and of every ancestor.
    void Track(ColliderState& s);

    /// Undoes Track; a tracker no collider depends on any more lets go of its node.
    void Untrack(ColliderState& s);

    void MarkDirty(ColliderState& s);

    /// Notes the static colliders of a subtree whose sleep changed, for SettleSleep.
    void NoteSleepChanged(Node& root);

    void NoteSleepChanged(ColliderState& s);

    /// Parks the static colliders noted whose node is asleep now and unparks the others: an
    /// asleep piece's static colliders cost the step's per-object loops nothing.
    void SettleSleep();

    /// Takes a collider's own object out of the simulation.
    void RemoveOwnObject(ColliderState& s);

    /// Turns the nodes changed since the last sync into colliders to look at: those on each
    /// changed node and below it.
    void CollectChanged();

    /// Calls visit(tracker) for `from` and every tracker below its node, depth first, on the
    /// trackerWalk stack (a child without a tracker has no collider below it).
    template <class Visit>
    void WalkTrackers(NodeTracker* from, Visit visit);

    /// Brings one collider in line with its node: re-placed when its chain of parents, shape,
    /// trigger flag, layer or scale changed, moved when its pose did.
    void SyncCollider(ColliderState& s);

    // --- bodies ---------------------------------------------------------------------------------

    void RemoveBodyObjects(BodyState& b);

    void AddBodyObjects(BodyState& b);

    /// Applies mass, mode, gravity, drag and frozen axes to a body that is out of the simulation.
    void ApplyBodySettings(BodyState& b);

    void ResetBody(BodyState& b);

    /// Empties a body's compound shape; emptied, it is as a new one (children come back in
    /// the same order and build the same tree).
    static void ClearCompound(btCompoundShape& compound);

    void RebuildCompound(BodyState& b);

    /// Makes an entry as a new one, but its lists keep their capacity (a new one gets its room)
    /// and, when asked, it keeps its simulation objects (those of a switched-off body).
    static void ResetBodyEntry(BodyState& b, bool keepSimulation);

    /// A map entry for a body coming into the world: a spare one when there is one; its lists
    /// keep their capacity.
    BodyMap::node_type TakeBodyEntry(std::uint64_t id);

    /// The entry a body left when it was switched off, with its simulation objects and lists;
    /// everything else is as in a new entry.
    BodyMap::node_type Unpark(BodyMap::iterator parked);

    void AddBody(RigidBody& rb);

    void RemoveBody(RigidBody& rb);

    /// A body component goes away: what was kept for it serves the next body to come in.
    void ForgetBody(RigidBody& rb);

    // --- syncing from the scene ----------------------------------------------------------------

    void SyncBodies();

    void SyncColliders();

    void SyncFollowers();

    void Sync();

    // --- contacts --------------------------------------------------------------------------------

    ColliderState* ColliderOf(const btCollisionObject* o, int childIndex) const;

    static Vec3 VelocityBefore(const BodyState* b) { return b ? FromBt(b->velocityBeforeStep) : Vec3{0.0f}; }

    /// The trigger pairs of the broad phase, each collider pair tested for overlap on the poses
    /// the narrow phase uses. A pair whose two sides sleep is not tested: it keeps its state.
    void FindTriggerTouches(btOverlappingPairCache& pairs);

    Contact MakeContact(ColliderState* s0, ColliderState* s1) const;

    void CollectContacts();

    void DropContactsOf(std::uint64_t id);

    static bool Live(const Ref<Collider>& c) { return c && c->InWorld(); }

    /// Sends one side of an event to the collider's node and, for a part of a compound body,
    /// to the body's node as well.
    template <class Send>
    static void SendToSide(const Ref<Collider>& self, const Ref<RigidBody>& body, const Ref<Collider>& other, Send send);

    void Deliver();

    // --- stepping ------------------------------------------------------------------------------

    void Step();

    PhysicsWorld& self;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<Solver> solver;
    std::unique_ptr<World> world;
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
    std::vector<std::unique_ptr<NodeTracker>> trackers; // every tracker made, in use or spare
    std::vector<NodeTracker*> spareTrackers;
    std::vector<NodeTracker*> changedTrackers; // nodes changed since the last sync
    std::vector<NodeTracker*> trackerWalk;     // WalkTrackers' stack
    std::vector<ColliderState*> dirtyColliders; // colliders to look at in the next sync
    std::vector<ColliderState*> sleepChanged;   // colliders whose node's sleep changed since
    std::vector<ColliderState*> partsScratch; // RemoveBody's list of the colliders to re-place
    std::vector<Contact> contacts; // touching pairs after the last step, key order
    std::vector<Contact> current;
    std::vector<Contact> found;
    std::vector<TriggerTouch> triggerTouches; // of the last narrow phase
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;
    std::vector<std::pair<const btCollisionObject*, int>> overlapHits; // OverlapBox scratch
    std::vector<ColliderState*> overlapFound;                          // OverlapBox scratch
    std::uint64_t steps = 0;
    std::uint64_t syncedColliders = 0;
    bool readdAll = false;
    bool used = false;
};

} // namespace encore
