// Colliders and rigid bodies into and out of the simulation, and the simulation following the
// scene: poses, owners, shapes and settings that changed since the last step.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace encore {

using physics_internal::BoxMargin;
using physics_internal::DimsOf;
using physics_internal::kReservedChain;
using physics_internal::kReservedBodyParts;
using physics_internal::kReservedOwn;
using physics_internal::LayerBit;
using physics_internal::ShapeDims;

namespace physics_internal {

constexpr float kDefaultBoxMargin = 0.04f;

// Turns a collider's stored sizes and the node's scale into final world dimensions. Absolute
// values are taken of both, so a mirrored node or a negative stored size still gives a volume with
// positive extents.
ShapeDims DimsOf(const Collider& c, const Vec3& scaleIn) {
    const Vec3 scale = glm::abs(scaleIn);
    ShapeDims d;
    d.type = c.ShapeType();
    switch (d.type) {
    case ColliderShapeType::Box:
        d.halfExtents = glm::abs(static_cast<const BoxCollider&>(c).Size()) * scale * 0.5f;
        break;
    case ColliderShapeType::Sphere:
        // A sphere cannot become an ellipsoid, so the largest scale counts: radius 0.5 under scale
        // (1, 2, 3) becomes 1.5.
        d.radius = std::fabs(static_cast<const SphereCollider&>(c).Radius()) *
                   std::max({scale.x, scale.y, scale.z});
        break;
    case ColliderShapeType::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        d.axis = std::clamp(cap.Direction(), 0, 2); // loaded data may hold any number
        const float along = scale[d.axis];
        // The modulo picks the two axes other than the capsule's own. For axis 1 they are 2 and 0,
        // so scale (2, 1, 3) gives across = 3 and along = 1.
        const float across = std::max(scale[(d.axis + 1) % 3], scale[(d.axis + 2) % 3]);
        d.radius = std::fabs(cap.Radius()) * across;
        // The caps alone take up two radii, so the height cannot go below that. Radius 0.5 and
        // height 2 under scale (2, 1, 3) give radius 1.5 and max(2, 3) = 3, which is a sphere.
        d.height = std::max(std::fabs(cap.Height()) * along, 2.0f * d.radius);
        break;
    }
    }
    return d;
}

// Limits the margin to half of the thinnest half extent, so that a thin box keeps some core inside
// its margin. Half extents (1, 0.02, 1) give 0.01, while (0.5, 0.5, 0.5) keep the default 0.04.
float BoxMargin(const Vec3& halfExtents) {
    const float thinnest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    return std::min(kDefaultBoxMargin, thinnest * 0.5f);
}

} // namespace physics_internal

namespace collider_sync {

/// Simulation damping per second that scales a velocity by 1 / (1 + drag * step) each step.
btScalar DampingFromDrag(float drag) {
    // Written as a negated comparison so that NaN is also treated as no drag.
    if (!(drag > 0.0f)) return 0;
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * PhysicsWorld::kFixedStep);
    // Bullet multiplies velocity by (1 - damping) ^ step, so the wanted factor per step is raised
    // to 1 / step to cancel that power. With a step of 0.02 and drag 1, perStep is about 0.980,
    // its 50th power about 0.37, and the damping about 0.63.
    const double d = 1.0 - std::pow(perStep, 1.0 / PhysicsWorld::kFixedStep);
    return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
}

// A btTransform holds no scale here: the node's scale is already worked into the shape's
// dimensions by DimsOf.
btTransform NodeWorldTransform(const Node& node) {
    return btTransform(ToBt(node.Rotation()), ToBt(node.Position()));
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
        // Bullet's capsule height is the distance between the cap centres, without the caps: full
        // height 2 with radius 0.5 gives a cylinder of 1.
        const float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
        if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
        if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
        return std::make_unique<btCapsuleShape>(d.radius, cylinder);
    }
    }
    return nullptr;
}

// Describes the same volume as MakeShape in plain numbers. Both must read the dimensions the same
// way, or the stored volume and the simulated shape would disagree.
physics_internal::PlacedVolume VolumeOf(const ShapeDims& d) {
    physics_internal::PlacedVolume v;
    switch (d.type) {
    case ColliderShapeType::Box:
        v.box = true;
        v.halfExtents = ToBt(d.halfExtents);
        break;
    case ColliderShapeType::Sphere: v.radius = d.radius; break;
    case ColliderShapeType::Capsule:
        v.radius = d.radius;
        // Measured from the centre to one cap centre, so full height 2 with radius 0.5 gives 0.5.
        v.halfLength = std::max(0.0f, d.height - 2.0f * d.radius) * 0.5f; // as the simulation's capsule
        v.axis = d.axis;
        break;
    }
    return v;
}

} // namespace collider_sync

using collider_sync::DampingFromDrag;
using collider_sync::MakeShape;
using collider_sync::NodeWorldTransform;
using collider_sync::VolumeOf;

// Starts at the node itself and climbs, so a body on the collider's own node wins over one further
// up. Null means the collider is static.
BodyState* PhysicsWorld::Impl::ResolveOwner(const Node* node) const {
    for (const Node* n = node; n; n = n->Parent()) {
        auto it = bodyByNode.find(n);
        if (it != bodyByNode.end()) return it->second;
    }
    return nullptr;
}

// Records the ancestors from the parent up to the root, without the node itself, for ChainChanged
// to compare against later.
void PhysicsWorld::Impl::SnapshotChain(const Node* node, std::vector<Node*>& chain) {
    chain.clear();
    for (Node* n = node->Parent(); n; n = n->Parent()) chain.push_back(n);
}

bool PhysicsWorld::Impl::ChainChanged(const Node* node, const std::vector<Node*>& chain) {
    std::size_t i = 0;
    for (Node* n = node->Parent(); n; n = n->Parent(), ++i) {
        if (i >= chain.size() || chain[i] != n) return true;
    }
    // The loop finds a different or an added ancestor; this count finds a chain that got shorter,
    // for example when the node was moved to the root.
    return i != chain.size();
}

// For a collider with an owner the sum stops below the body's node: the body's own motion does not
// alter where the collider sits on it. A collider on the body's node itself therefore has the
// stamp 0.
std::uint64_t PhysicsWorld::Impl::Stamp(const ColliderState& s) {
    return ChainStamp(s.node, s.owner ? s.owner->node : nullptr);
}

// Adds up pose versions from the node up to, but not including, stop. With versions 3, 5 and 7 and
// the body on the third node, the sum is 8; without a stop it is 15. The sum relies on versions
// that count up, and two sums can be compared only along an unchanged chain, which is why the
// syncs look at the chain as well.
std::uint64_t PhysicsWorld::Impl::ChainStamp(const Node* node, const Node* stop) {
    std::uint64_t sum = 0;
    for (const Node* n = node; n && n != stop; n = n->Parent()) sum += n->PoseVersion();
    return sum;
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderState& s) {
    return btTransform(ToBt(s.node->Rotation()), ToBt(s.node->TransformPoint(s.collider->Center())));
}

btTransform PhysicsWorld::Impl::RelativeToOwner(const ColliderState& s) {
    const Node& bodyNode = *s.owner->node;
    if (s.node == &bodyNode) {
        // On the body's own node there is no rotation between the two, and the scaled centre is
        // the whole offset. Taking it directly avoids rounding from a trip through world space.
        return btTransform(btQuaternion::getIdentity(), ToBt(s.collider->Center() * s.node->LossyScale()));
    }
    const Quat inv = math::Inverse(bodyNode.Rotation());
    // Brings the world centre into the body's axes. If the body is turned 90 degrees about Y, a
    // centre one metre from it along world X becomes (0, 0, 1).
    const Vec3 p = inv * (s.node->TransformPoint(s.collider->Center()) - bodyNode.Position());
    return btTransform(ToBt(math::Normalized(inv * s.node->Rotation())), ToBt(p));
}

void PhysicsWorld::Impl::AddObject(btCollisionObject* o, int layer) {
    // The collision group is the layer's bit, and the mask of -1 has all bits set, so this
    // object's mask excludes no group.
    world->addCollisionObject(o, static_cast<int>(LayerBit(layer)), -1);
    // Tells Sync that the simulation has held something, so that it is created afresh once the
    // world is empty.
    used = true;
}

// Builds the simulation side of a collider whose owner is already set and which is not placed yet.
// A solid part of a body becomes a child of the body's compound and has no object of its own;
// triggers and static colliders get their own object. Other methods tell the two apart by whether
// s.object is set. The values copied first are those SyncCollider later compares to find changes.
void PhysicsWorld::Impl::Place(ColliderState& s) {
    Collider& c = *s.collider;
    s.layer = s.node->Layer();
    s.trigger = c.IsTrigger();
    s.shapeVersion = c.ShapeVersion();
    s.scale = s.node->LossyScale();
    const ShapeDims dims = DimsOf(c, s.scale);
    s.shape = MakeShape(dims);
    s.volume = VolumeOf(dims);
    SnapshotChain(s.node, s.chain);
    // The trackers are renewed along with the chain, so nodes no longer above the collider stop
    // being watched on its behalf.
    Untrack(s);
    Track(s);
    s.stamp = Stamp(s);
    BodyState* owner = s.owner;
    if (owner) s.relative = RelativeToOwner(s);
    if (owner && !s.trigger) {
        auto& list = owner->solids;
        // Kept in id order, so the compound comes out the same whatever order the parts arrived
        // in.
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
    // A trigger on a body follows it as a kinematic object; a collider without a body is static.
    // Contact response is switched off separately for triggers of both kinds.
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    if (owner) {
        s.object->forceActivationState(DISABLE_DEACTIVATION);
        // Placed from the body's simulated pose, the same formula SyncFollowers uses, so that its
        // next comparison finds no difference unless something moved.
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
    // The new object has just entered the simulation awake, so a sleeping node must be noted for
    // SettleSleep to park it.
    if (!owner && s.node->AsleepInHierarchy()) NoteSleepChanged(s);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& s) {
    world->RemoveObject(s.object.get());
    // The flag describes the object's place in the simulation. If it stayed set after removal,
    // SettleSleep would take a re-added object for one already parked.
    s.parked = false;
}

// Undoes Place. It edits the lists of the current owner, so callers must change s.owner only after
// this call. The shape goes last, once neither an object nor a compound refers to it.
void PhysicsWorld::Impl::Unplace(ColliderState& s) {
    if (s.object) {
        RemoveOwnObject(s);
        s.object.reset();
        if (s.owner) std::erase(s.owner->followers, &s);
    } else if (s.owner) {
        std::erase(s.owner->solids, &s);
        RebuildCompound(*s.owner); // the compound must let go of the shape before it is freed
    }
    s.shape.reset();
}

namespace {

/// A map entry for something coming into the world: a spare one when there is one, else a new
/// one; `reset` makes it as new, keeping the capacity of its lists.
template <class Map>
typename Map::node_type NewEntry(std::uint64_t id) {
    // A map's node handle cannot be built directly, so the entry is put into a temporary map and
    // extracted. The handle owns the entry and outlives that map.
    Map staging;
    staging.emplace(id, std::make_unique<typename Map::mapped_type::element_type>());
    return staging.extract(staging.begin());
}

template <class Map, class Reset>
typename Map::node_type TakeEntry(std::vector<typename Map::node_type>& spares, std::uint64_t id, Reset reset) {
    typename Map::node_type entry;
    if (spares.empty()) {
        entry = NewEntry<Map>(id);
    } else {
        entry = std::move(spares.back());
        spares.pop_back();
        // The key of an extracted entry may be changed, which lets a spare serve a new id without
        // an allocation.
        entry.key() = id;
    }
    reset(*entry.mapped());
    return entry;
}

/// Makes room in a spare list for `count` entries, so that handing an entry back when something
/// leaves the world never reaches the heap; it grows only while the world reaches a new size.
template <class T>
void RoomForSpares(std::vector<T>& spares, std::size_t count) {
    // Grows to at least double: with capacity 8, a count of 9 reserves 16 and a count of 40
    // reserves 40. Adding one collider at a time thus reallocates rarely.
    if (spares.capacity() < count) spares.reserve(std::max(count, 2 * spares.capacity()));
}

} // namespace

void PhysicsWorld::Impl::ResetColliderEntry(ColliderState& s) {
    std::vector<Node*> chain = std::move(s.chain); // the lists keep their capacity
    std::vector<NodeTracker*> trackers = std::move(s.trackers);
    s = ColliderState{};
    s.chain = std::move(chain);
    s.trackers = std::move(trackers);
    s.chain.clear();
    s.trackers.clear();
    s.chain.reserve(kReservedChain);
    // One more than the chain, since the trackers include the collider's own node and the chain
    // does not.
    s.trackers.reserve(kReservedChain + 1);
}

PhysicsWorld::Impl::ColliderMap::node_type PhysicsWorld::Impl::TakeColliderEntry(std::uint64_t id) {
    return TakeEntry<ColliderMap>(spareColliders, id, &ResetColliderEntry);
}

// Fills the spare lists ahead of time, so that later additions up to these counts can take ready
// entries. Spares already there count towards the totals, and a second call with the same counts
// makes nothing new.
void PhysicsWorld::Impl::MakeSpares(std::size_t colliderCount, std::size_t trackerCount, std::size_t bodyCount,
                                    std::size_t bodyNodeCount) {
    // Room for the spares plus all colliders now in the world, since each of those may come back
    // as a spare. With 10 colliders, 2 spares and a count of 5 that is 15.
    RoomForSpares(spareColliders, colliders.size() + std::max(spareColliders.size(), colliderCount));
    while (spareColliders.size() < colliderCount) {
        spareColliders.push_back(NewEntry<ColliderMap>(0));
        ResetColliderEntry(*spareColliders.back().mapped());
    }
    RoomForSpares(spareTrackers, trackers.size() + trackerCount); // every tracker made may come back
    while (spareTrackers.size() < trackerCount) {
        // The trackers list owns the tracker and spareTrackers only points to it. Being held by
        // unique_ptr, it stays at its address when the list grows.
        trackers.push_back(std::make_unique<NodeTracker>());
        NodeTracker& t = *trackers.back();
        t.changedList = &changedTrackers;
        t.own.reserve(kReservedOwn);
        spareTrackers.push_back(&t);
    }
    // Parked bodies are counted too, because ForgetBody turns them into spares.
    RoomForSpares(spareBodies, bodies.size() + parkedBodies.size() + std::max(spareBodies.size(), bodyCount));
    RoomForSpares(spareBodyNodes, bodyByNode.size() + std::max(spareBodyNodes.size(), bodyNodeCount));
    while (spareBodies.size() < bodyCount) {
        spareBodies.push_back(NewEntry<BodyMap>(0));
        BodyState& b = *spareBodies.back().mapped();
        ResetBodyEntry(b, false);
        // Reserved after the reset, which replaces the whole state and puts the lists back.
        b.solids.reserve(kReservedBodyParts);
        b.followers.reserve(kReservedBodyParts);
    }
    while (spareBodyNodes.size() < bodyNodeCount) {
        BodyByNode staging;
        // Null key and value are placeholders; AddBody writes the real node and body before
        // inserting the entry.
        staging.emplace(nullptr, nullptr);
        spareBodyNodes.push_back(staging.extract(staging.begin()));
    }
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    // Taking a spare leaves the sum of colliders and spares as it was; making a new entry raises
    // it by one. With 3 colliders and no spare, room for 4 is kept, so removing them later does
    // not grow the list.
    RoomForSpares(spareColliders, colliders.size() + spareColliders.size() + (spareColliders.empty() ? 1 : 0));
    ColliderMap::node_type entry = TakeColliderEntry(c.Id());
    ColliderState& s = *entry.mapped();
    s.collider = &c;
    s.node = &c.GetNode();
    s.id = c.Id();
    // Resolved before Place, which reads the owner to choose between compound part, follower and
    // static object.
    s.owner = ResolveOwner(s.node);
    c._state = &s;
    // The map entry holds the state through a pointer, so s and c._state stay valid across the
    // insert.
    colliders.insert(std::move(entry));
    Place(s);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    auto it = colliders.find(c.Id());
    if (it == colliders.end()) return;
    Unplace(*it->second);
    Untrack(*it->second);
    it->second->dirty = false; // its place in the list of colliders to look at is skipped
    it->second->sleepChanged = false;
    DropContactsOf(c.Id());
    c._state = nullptr;
    // The state moves to the spares and is not freed. The dirty and sleep lists may still point to
    // it, and with its flags cleared those entries are passed over.
    spareColliders.push_back(colliders.extract(it));
}

// Run after a body is added, since the new body may now be the nearest one for colliders below it.
// Those whose owner stays the same are left untouched.
void PhysicsWorld::Impl::ReassignOwners() {
    for (auto& [id, s] : colliders) {
        BodyState* owner = ResolveOwner(s->node);
        if (owner == s->owner) continue;
        // Must come before the owner changes: it takes the collider out of the old owner's list
        // and compound.
        Unplace(*s);
        s->owner = owner;
        Place(*s);
    }
}

// Returns the node's single tracker, shared by the colliders on and below that node, and makes or
// reuses one when the node has no watch yet. The caller counts itself in users.
NodeTracker& PhysicsWorld::Impl::TrackerOf(Node& node) {
    // Only the physics world sets a node's watch, so a watch found is one of its trackers.
    if (NodeWatch* watch = node.Watch()) return static_cast<NodeTracker&>(*watch);
    NodeTracker* t = nullptr;
    if (spareTrackers.empty()) {
        trackers.push_back(std::make_unique<NodeTracker>());
        RoomForSpares(spareTrackers, trackers.size());
        t = trackers.back().get();
        t->own.reserve(kReservedOwn);
        t->changedList = &changedTrackers;
    } else {
        t = spareTrackers.back();
        spareTrackers.pop_back();
    }
    t->node = &node;
    node.SetWatch(t);
    return *t;
}

// Watches the collider's node and each ancestor, since a move of any of them moves the collider.
// The first tracker is the one of the collider's own node; Untrack and Collider::SettingsChanged
// rely on that order.
void PhysicsWorld::Impl::Track(ColliderState& s) {
    for (Node* n = s.node; n; n = n->Parent()) {
        NodeTracker& t = TrackerOf(*n);
        ++t.users;
        s.trackers.push_back(&t);
    }
    // Listed only at its own node. A change higher up reaches it by walking down through the
    // trackers.
    s.trackers.front()->own.push_back(&s);
}

void PhysicsWorld::Impl::Untrack(ColliderState& s) {
    if (s.trackers.empty()) return;
    std::erase(s.trackers.front()->own, &s);
    for (NodeTracker* t : s.trackers) {
        // The tracker stays while other colliders need it. Two colliders under one parent give
        // that parent's tracker 2 users, and it is released when the second leaves.
        if (--t->users > 0) continue;
        if (t->node) t->node->SetWatch(nullptr);
        t->node = nullptr;
        t->changed = false; // its place in the changed list is skipped
        spareTrackers.push_back(t);
    }
    s.trackers.clear();
}

// The flag keeps a collider from being listed twice before the next sync, however many of its
// ancestors changed.
void PhysicsWorld::Impl::MarkDirty(ColliderState& s) {
    if (s.dirty) return;
    s.dirty = true;
    dirtyColliders.push_back(&s);
}

// Records only that the sleep state may have changed; SettleSleep reads the actual state at the
// end of the sync.
void PhysicsWorld::Impl::NoteSleepChanged(ColliderState& s) {
    if (s.sleepChanged) return;
    s.sleepChanged = true;
    sleepChanged.push_back(&s);
}

// Visits a tracker and those below it, using a stack kept between calls so that walking needs no
// recursion. Only watched children are followed, because a node without a watch has no collider
// below it. The stack is shared, so visit must not start another walk: the inner one would use up
// the entries of the outer.
template <class Visit>
void PhysicsWorld::Impl::WalkTrackers(NodeTracker* from, Visit visit) {
    trackerWalk.push_back(from);
    while (!trackerWalk.empty()) {
        NodeTracker* t = trackerWalk.back();
        trackerWalk.pop_back();
        visit(*t);
        if (!t->node) continue;
        for (std::size_t i = 0, n = t->node->ChildCount(); i < n; ++i) {
            if (NodeWatch* watch = t->node->Child(i)->Watch()) trackerWalk.push_back(static_cast<NodeTracker*>(watch));
        }
    }
}

void PhysicsWorld::Impl::NoteSleepChanged(Node& root) {
    // Nodes without a tracker have no collider below them.
    NodeWatch* watch = root.Watch();
    if (!watch) return;
    WalkTrackers(static_cast<NodeTracker*>(watch), [this](NodeTracker& t) {
        for (ColliderState* s : t.own) {
            // Only static objects are parked. Parts and followers of a body are left to that body.
            if (!s->owner && s->object) NoteSleepChanged(*s);
        }
    });
}

void PhysicsWorld::Impl::SettleSleep() {
    bool parked = false;
    for (ColliderState* s : sleepChanged) {
        if (!s->sleepChanged) continue; // removed since it was noted, or a repeat
        s->sleepChanged = false;
        // The state is read now, not when it was noted, so a node that slept and woke between two
        // syncs costs no change in the simulation.
        const bool asleep = !s->owner && s->object && s->node->AsleepInHierarchy();
        if (asleep == s->parked) continue;
        s->parked = asleep;
        if (asleep) {
            World::Park(s->object.get());
            parked = true;
        } else {
            world->Unpark(s->object.get());
        }
    }
    sleepChanged.clear();
    // Done once after the loop, so that many objects falling asleep together share a single pass.
    if (parked) world->DropParked();
}

void PhysicsWorld::Impl::CollectChanged() {
    for (NodeTracker* changed : changedTrackers) {
        if (!changed->changed) continue; // let go of, or already reached from a changed parent
        // The walk clears the flag of each tracker it reaches, so a changed child listed after its
        // changed parent is skipped. Listed before it, the child is walked twice, and MarkDirty
        // ignores the repeat.
        WalkTrackers(changed, [this](NodeTracker& t) {
            t.changed = false;
            for (ColliderState* s : t.own) MarkDirty(*s);
        });
    }
    changedTrackers.clear();
}

void PhysicsWorld::Impl::RemoveBodyObjects(BodyState& b) {
    // The flag guards against removing a body that was not added yet, as happens on the way
    // through its setup.
    if (b.inWorld) world->removeRigidBody(b.rigid.get());
    b.inWorld = false;
    // Followers leave with the body, and AddBodyObjects puts them back right after it in list
    // order, so the two calls must be paired.
    for (ColliderState* f : b.followers) world->removeCollisionObject(f->object.get());
}

void PhysicsWorld::Impl::AddBodyObjects(BodyState& b) {
    btRigidBody& r = *b.rigid;
    world->addRigidBody(&r, static_cast<int>(LayerBit(b.layer)), -1);
    b.inWorld = true;
    used = true;
    // Bullet leaves the gravity of a body alone when world gravity is disabled for it, so a value
    // from an earlier time with gravity on must be cleared here.
    if (!b.kinematic && !b.body->UseGravity()) r.setGravity(btVector3(0, 0, 0));
    for (ColliderState* f : b.followers) AddObject(f->object.get(), f->layer);
}

// Copies the component's settings into the simulation body. Callers run it while the body is out
// of the simulation, because the layer, flags and gravity take effect when it is added. The
// compound must be complete by then, as the inertia is computed from it.
void PhysicsWorld::Impl::ApplyBodySettings(BodyState& b) {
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
        // Bullet treats mass 0 as static, so a dynamic body gets at least a tiny mass.
        const btScalar mass = std::max(rb.Mass(), 0.0001f);
        // Without solid parts the inertia stays zero, which Bullet takes as infinite: the body
        // moves but torques do not turn it.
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
        // Wakes the body and restarts its sleep timer, so the new settings act at once even if it
        // had come to rest.
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
    }
    int flags = r.getFlags();
    flags = rb.UseGravity() ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
    r.setFlags(flags);
    r.setDamping(DampingFromDrag(rb.Drag()), DampingFromDrag(rb.AngularDrag()));
    const int k = rb.Constraints();
    // A factor of 0 removes motion along that world axis: with only kFreezePositionY set, the
    // linear factor is (1, 0, 1).
    r.setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1,
                                (k & kFreezePositionZ) ? 0 : 1));
    r.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1,
                                 (k & kFreezeRotationZ) ? 0 : 1));
}

// The body leaves before its settings change and returns afterwards, so Bullet sorts it by the new
// layer and flags when it is added.
void PhysicsWorld::Impl::ResetBody(BodyState& b) {
    RemoveBodyObjects(b);
    ApplyBodySettings(b);
    AddBodyObjects(b);
}

void PhysicsWorld::Impl::ClearCompound(btCompoundShape& compound) {
    // Runs from the end because Bullet fills a removed child's place with the last one; taking the
    // last each time moves nothing.
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
}

// Remakes the compound from the solid parts. Children are added in the order of b.solids, so a
// part's place in that list is also its child index, which SyncCollider depends on. Settings
// follow the children because the inertia comes from them.
void PhysicsWorld::Impl::RebuildCompound(BodyState& b) {
    RemoveBodyObjects(b);
    btCompoundShape& compound = *b.compound;
    ClearCompound(compound);
    for (ColliderState* s : b.solids) compound.addChildShape(s->relative, s->shape.get());
    b.rigid->setCollisionShape(&compound);
    ApplyBodySettings(b);
    AddBodyObjects(b);
}

// Returns a body's state to its starting values while its lists keep their memory. With
// keepSimulation the compound and rigid body survive for the same component to use again;
// otherwise they are freed.
void PhysicsWorld::Impl::ResetBodyEntry(BodyState& b, bool keepSimulation) {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    if (keepSimulation) {
        compound = std::move(b.compound);
        rigid = std::move(b.rigid);
    } else {
        b.rigid.reset(); // before the shape it uses
    }
    std::vector<ColliderState*> solids = std::move(b.solids); // the lists keep their capacity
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
    b.chain.reserve(kReservedChain);
}

PhysicsWorld::Impl::BodyMap::node_type PhysicsWorld::Impl::TakeBodyEntry(std::uint64_t id) {
    return TakeEntry<BodyMap>(spareBodies, id, [](BodyState& b) { ResetBodyEntry(b, false); });
}

PhysicsWorld::Impl::BodyMap::node_type PhysicsWorld::Impl::Unpark(BodyMap::iterator parked) {
    BodyMap::node_type entry = parkedBodies.extract(parked);
    ResetBodyEntry(*entry.mapped(), true);
    return entry;
}

void PhysicsWorld::Impl::AddBody(RigidBody& rb) {
    Node& node = rb.GetNode();
    // One body per node: bodyByNode can name a single owner for the colliders below. The refused
    // component keeps no state in this world.
    if (bodyByNode.count(&node)) {
        Log::Error("RigidBody on node '" + node.Name() + "': the node already has a rigid body; this one is ignored");
        return;
    }
    RoomForSpares(spareBodies, bodies.size() + parkedBodies.size() + spareBodies.size() + (spareBodies.empty() ? 1 : 0));
    RoomForSpares(spareBodyNodes, bodyByNode.size() + spareBodyNodes.size() + (spareBodyNodes.empty() ? 1 : 0));
    const auto parked = rb._parked ? parkedBodies.find(rb.Id()) : parkedBodies.end();
    // Takes back the state this component left behind if it is parked, and otherwise a spare or
    // new one.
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
        // Constructed at the same address, so the unique_ptr goes on owning it.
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
    // Taken as the version already seen, so the next sync does not mistake the starting pose for a
    // move by code.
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
    // Comes last: ResolveOwner finds the body through bodyByNode, and Place adds parts to a body
    // that must already be set up.
    ReassignOwners();
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& rb) {
    auto it = bodies.find(rb.Id());
    if (it == bodies.end()) return;
    BodyState& b = *it->second;
    RemoveBodyObjects(b);
    ClearCompound(*b.compound); // its children's shapes are freed below
    b.rigid->setCollisionShape(b.compound.get());
    // Taken out before the colliders look for a new owner; otherwise ResolveOwner would find this
    // body again.
    spareBodyNodes.push_back(bodyByNode.extract(b.node));
    // Its colliders move to the next body above, or become static.
    std::vector<ColliderState*>& parts = partsScratch;
    // Copied to a separate list because both lists of the body are cleared before the parts are
    // placed elsewhere. Sorting by id then makes the new placement repeatable.
    parts.assign(b.solids.begin(), b.solids.end());
    parts.insert(parts.end(), b.followers.begin(), b.followers.end());
    std::sort(parts.begin(), parts.end(), [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; });
    b.solids.clear();
    b.followers.clear();
    for (ColliderState* s : parts) {
        // Reset directly and not through Unplace, which would rebuild the compound of the body
        // being removed.
        if (s->object) s->object.reset(); // already out of the simulation
        s->shape.reset();
        s->owner = ResolveOwner(s->node);
        Place(*s);
    }
    rb._state = nullptr;
    // Kept for this component: switched on again, it takes back its simulation objects, and
    // room for the parts it may come back with (a pooled throw shows one of several models, none
    // of them on while the level was built), so that coming back in a run reaches no heap.
    rb._parked = true;
    b.solids.reserve(kReservedBodyParts);
    b.followers.reserve(kReservedBodyParts);
    // Moves the entry without freeing it, so the state, its motion object and the rigid body that
    // points to them keep their addresses.
    parkedBodies.insert(bodies.extract(it));
}

// Ends the arrangement made in RemoveBody: the simulation objects are freed, and the emptied state
// becomes a spare that another component can take.
void PhysicsWorld::Impl::ForgetBody(RigidBody& rb) {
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

void PhysicsWorld::Impl::SyncBodies() {
    for (auto& [id, bp] : bodies) {
        BodyState& b = *bp;
        // Bullet takes layer and kinematic mode when a body is added, so a change in either means
        // removing and adding it again.
        if (b.node->Layer() != b.layer || b.body->IsKinematic() != b.kinematic) ResetBody(b);
        btRigidBody& r = *b.rigid;
        const bool chainChanged = ChainChanged(b.node, b.chain);
        if (chainChanged) SnapshotChain(b.node, b.chain);
        if (b.kinematic) {
            // A body whose node did not move since the last sync stays as it is: its bounds
            // would come out the same (the step refreshes the bounds of moving bodies anyway).
            // Pose versions unchanged up the chain tell it without working the pose out.
            const std::uint64_t stamp = ChainStamp(b.node);
            if (!chainChanged && stamp == b.poseStamp) continue;
            b.poseStamp = stamp;
            const btTransform pose = NodeWorldTransform(*b.node);
            // The versions moved but the pose came out the same, so the bounds need no refresh.
            if (pose == r.getWorldTransform()) continue;
            b.motion.pose = pose;
            r.setWorldTransform(pose);
            // The version differs from the last one recorded, so the node was moved from outside
            // the simulation, or its ancestors changed.
            world->RefreshAabb(&r);
        } else if (chainChanged || b.node->PoseVersion() != b.writtenVersion) {
            // Code moved the body (a tween, a re-parent): the simulation takes the new pose.
            const btTransform pose = NodeWorldTransform(*b.node);
            r.setWorldTransform(pose);
            r.setInterpolationWorldTransform(pose);
            // A body at rest would otherwise stay asleep at its new place, even in mid-air.
            r.activate(true);
            b.writtenVersion = b.node->PoseVersion();
            world->RefreshAabb(&r);
        }
    }
}

// Goes from the costliest change to the cheapest: a new chain of ancestors places the collider
// again under a newly found owner, new settings or scale rebuild its shape, and a plain move
// updates a transform. The chain is checked first because stamps mean nothing across different
// chains.
void PhysicsWorld::Impl::SyncCollider(ColliderState& s) {
    const Collider& c = *s.collider;
    if (ChainChanged(s.node, s.chain)) {
        BodyState* owner = ResolveOwner(s.node);
        Unplace(s);
        s.owner = owner;
        Place(s);
        return;
    }
    const std::uint64_t stamp = Stamp(s);
    const bool moved = stamp != s.stamp;
    bool rebuild = c.ShapeVersion() != s.shapeVersion || c.IsTrigger() != s.trigger || s.node->Layer() != s.layer;
    // A static collider's scale can change only with its stamp. With an owner the stamp stops
    // below the body's node, so a scale set on the body or above it would go unnoticed, and the
    // scale is compared each time.
    if (!rebuild && (moved || s.owner) && s.node->LossyScale() != s.scale) rebuild = true;
    if (rebuild) {
        Unplace(s);
        Place(s);
        return;
    }
    if (!moved) return;
    s.stamp = stamp;
    if (!s.owner) {
        s.object->setWorldTransform(ColliderWorld(s));
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        if (s.trigger) {
            world->RefreshLooseAabb(s.object.get());
        } else {
            world->RefreshAabb(s.object.get());
        }
        return;
    }
    s.relative = RelativeToOwner(s);
    if (!s.object) {
        const auto& list = s.owner->solids;
        // The position in solids is the child index, since RebuildCompound added the children in
        // that order.
        const auto index = static_cast<int>(std::find(list.begin(), list.end(), &s) - list.begin());
        // The last argument has the compound recompute its local bounds, which the refresh below
        // then carries into the world.
        s.owner->compound->updateChildTransform(index, s.relative, true);
        if (s.owner->inWorld) world->RefreshAabb(s.owner->rigid.get());
    }
}

void PhysicsWorld::Impl::SyncColliders() {
    // Only colliders whose node, an ancestor or own settings changed since the last sync can
    // differ from the simulation; an unchanged collider costs nothing here.
    CollectChanged();
    if (dirtyColliders.empty()) return;
    std::sort(dirtyColliders.begin(), dirtyColliders.end(), [](const ColliderState* x, const ColliderState* y) {
        return x->id != y->id ? x->id < y->id : x < y; // id order, as the simulation was built
    });
    for (ColliderState* s : dirtyColliders) {
        // The flag is cleared on the first visit, so a state listed twice is synced once.
        if (!s->dirty) continue; // removed since it was marked, or a repeat
        s->dirty = false;
        ++syncedColliders;
        SyncCollider(*s);
    }
    dirtyColliders.clear();
}

// Carries triggers along with their body: with the body at x = 5 and a relative offset of 2, the
// trigger goes to x = 7. It needs the body's pose and the relative transform both up to date, so
// it runs after the other two syncs.
void PhysicsWorld::Impl::SyncFollowers() {
    for (auto& [id, bp] : bodies) {
        const btTransform body = BodyTransform(*bp);
        for (ColliderState* f : bp->followers) {
            const btTransform pose = body * f->relative;
            if (pose == f->object->getWorldTransform()) continue; // as placed: its bounds stay
            f->object->setWorldTransform(pose);
            f->object->setInterpolationWorldTransform(f->object->getWorldTransform());
            world->RefreshAabb(f->object.get());
        }
    }
}

void PhysicsWorld::Impl::Sync() {
    // An emptied world (a scene was unloaded) starts afresh, so that runs repeat exactly.
    if (used && colliders.empty() && bodies.empty()) CreateSimulation();
    if (readdAll) {
        readdAll = false;
        for (auto& [id, s] : colliders) {
            // Only static objects are handled in this loop; a body takes its parts and followers
            // along in ResetBody below.
            if (s->object && !s->owner) {
                RemoveOwnObject(*s);
                AddObject(s->object.get(), s->layer);
                // Removal cleared the parked mark and the object is back in the simulation, so a
                // sleeping node has to be noted again.
                if (s->node->AsleepInHierarchy()) NoteSleepChanged(*s);
            }
        }
        for (auto& [id, b] : bodies) ResetBody(*b);
    }
    // The order matters: bodies take their poses first, colliders then settle their owners and
    // relative transforms, and followers combine the two. Sleep comes last because placing a
    // collider can add to the list it works through.
    SyncBodies();
    SyncColliders();
    SyncFollowers();
    SettleSleep();
}

} // namespace encore
