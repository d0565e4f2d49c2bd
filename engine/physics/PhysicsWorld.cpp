/*
 * Builds and tears down the Bullet simulation behind a runtime's physics world, decides which
 * objects may pair, and forwards the public calls to the `Impl`. Control comes in through a
 * fixed-step hook on the runtime, through components entering or leaving, and through settings.
 * Several changes are only recorded here (a layer change sets `readdAll`, a sleep change joins a
 * list) and take effect at a later sync or settle. The `_state` pointer in each component links it
 * to its entry and tells whether it is already in.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/RigidBody.h"

#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

#include <btBulletDynamicsCommon.h>

#include <unordered_set>

namespace encore {

using physics_internal::kReservedBodies;
using physics_internal::kReservedChanges;
using physics_internal::kReservedContacts;
using physics_internal::LayerBit;
using physics_internal::ValidLayer;

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
    if (!physics_memory::Installed()) Log::Error("PhysicsWorld: the physics engine's block lists are not installed");
    for (auto& row : matrix) row = 0xFFFFFFFFu;
    filter.impl = this;
    CreateSimulation();
    // Contact lists sized once: a busy step does not grow them while the game runs.
    for (auto* list : {&contacts, &current, &found}) list->reserve(kReservedContacts);
    triggerTouches.reserve(kReservedContacts);
    overlapHits.reserve(kReservedContacts); // a box query's hits
    overlapFound.reserve(kReservedContacts);
    events.reserve(kReservedContacts);
    delivering.reserve(kReservedContacts);
    bodyByNode.reserve(kReservedBodies); // no rehash while bodies come and go
    changedTrackers.reserve(kReservedChanges);
    trackerWalk.reserve(kReservedChanges);
    dirtyColliders.reserve(kReservedChanges);
    sleepChanged.reserve(kReservedChanges);
}

// Order matters: components first lose their pointers to entries about to be freed, and nodes lose
// their watches, since a later change of a node would otherwise call a dead tracker. Objects then
// leave the Bullet world, which holds them by raw pointer, before clearing the maps frees them.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, s] : colliders) s->collider->_state = nullptr;
    for (auto& [id, b] : bodies) b->body->_state = nullptr;
    for (auto& [id, b] : parkedBodies) b->body->_parked = false;
    for (auto& t : trackers) {
        if (t->node) t->node->SetWatch(nullptr);
    }
    for (auto& [id, s] : colliders) {
        // `RemoveObject` also copes with parked objects, which have left the world's object list
        // but still hold a broad-phase proxy.
        if (s->object) world->RemoveObject(s->object.get());
    }
    for (auto& [id, b] : bodies) {
        if (b->inWorld) world->removeRigidBody(b->rigid.get());
    }
    colliders.clear();
    bodies.clear();
}

void PhysicsWorld::Impl::CreateSimulation() {
    // The world refers to the other four by raw pointer, so it goes first and is made last.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<Solver>();
    world = std::make_unique<World>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Pairs are sorted before dispatch, so contact results do not hang on the order in which the
    // pair cache holds them.
    world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Static colliders do not move by themselves: their bounds are refreshed when their node moves.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    used = false;
}

// Reading one row is enough because `SetLayerCollision` keeps the matrix symmetric. A kinematic
// body thus meets static triggers and dynamic bodies, but neither solid static colliders nor other
// solid kinematic bodies.
bool PhysicsWorld::Impl::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
    if (!(matrix[a.layer & 31] & LayerBit(b.layer))) return false;
    const BodyState* ba = a.body;
    const BodyState* bb = b.body;
    if (!ba && !bb) return false; // static against static
    // A follower's `body` is the body it rides on, so this also keeps a body from its own
    // triggers.
    if (ba == bb) return false;   // parts of one body
    // Without solids the compound shape has no children and nothing to touch; the body's triggers
    // pair through their own objects.
    if (a.kind == ObjectInfo::Kind::Body && ba->solids.empty()) return false;
    if (b.kind == ObjectInfo::Kind::Body && bb->solids.empty()) return false;
    const bool anyTrigger = a.trigger || b.trigger;
    const bool anyDynamic = (ba && !ba->kinematic) || (bb && !bb->kinematic);
    return anyTrigger || anyDynamic;
}

// =================================================================================================

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _impl(std::make_unique<Impl>(*this)), _runtime(runtime) {
    _hookId = _runtime.AddHook(FramePhase::FixedStep, [this] { Step(); });
}

// The hook captures `this`, so it must go before `_impl` is destroyed.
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
        // For layers 2 and 5, row 2 gets bit 5 (32) and row 5 gets bit 2 (4).
        m[a] |= LayerBit(b);
        m[b] |= LayerBit(a);
    } else {
        m[a] &= ~LayerBit(b);
        m[b] &= ~LayerBit(a);
    }
    // Pairs are filtered when they form: a change re-forms every pair at the next sync.
    if (m[a] != before) _impl->readdAll = true;
}

Vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _impl->gravity = gravity;
    _impl->world->setGravity(ToBt(gravity));
    // Bullet's world call passes gravity on to active bodies only; this loop reaches sleeping ones
    // too and wakes them, or they would hang still under the new pull.
    for (auto& [id, b] : _impl->bodies) {
        if (b->body->UseGravity() && !b->kinematic) {
            b->rigid->setGravity(ToBt(gravity));
            b->rigid->activate(true);
        }
    }
}

void PhysicsWorld::Step() { _impl->Step(); }

// The arguments for state and mode are ignored: `SettleSleep` reads the node's sleep when it runs,
// so going to sleep and waking in between cancel out.
void PhysicsWorld::OnSleepChanged(Node& root, bool, WakeMode) { _impl->NoteSleepChanged(root); }

void PhysicsWorld::SyncFromScene() { _impl->Sync(); }

void PhysicsWorld::ReserveForDormant() {
    std::size_t colliders = 0, bodies = 0, parked = 0;
    std::unordered_set<Node*> untracked; // nodes that will need a tracker, each counted once
    _runtime.ForEachComponent<Collider>(
        [&](Collider& c) {
            if (c.InWorld()) return;
            ++colliders;
            // The climb can stop at the first watched node, because a tracked collider registers
            // with every ancestor, so the nodes above it are watched as well.
            for (Node* n = &c.GetNode(); n && !n->Watch(); n = n->Parent()) untracked.insert(n);
        },
        true);
    _runtime.ForEachComponent<RigidBody>(
        [&](RigidBody& b) {
            if (b._parked) ++parked; // keeps its entry, but needs a place in the index again
            else if (!b._state) ++bodies;
        },
        true);
    // With 3 new bodies and 2 parked ones, this asks for 3 body entries but 5 index nodes.
    _impl->MakeSpares(colliders, untracked.size(), bodies, bodies + parked);
}

std::uint64_t PhysicsWorld::StepCount() const { return _impl->steps; }

std::uint64_t PhysicsWorld::SyncedColliderCount() const { return _impl->syncedColliders; }

std::size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }

std::size_t PhysicsWorld::SteppedObjectCount() const {
    // Noted sleep changes are applied first, or the count would still include static colliders due
    // to be parked.
    _impl->SettleSleep();
    return static_cast<std::size_t>(_impl->world->getNumCollisionObjects());
}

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
    // A body without a state is out of the world, so there is no live entry to reset.
    if (body._state) _impl->ResetBody(*body._state);
}

} // namespace encore
