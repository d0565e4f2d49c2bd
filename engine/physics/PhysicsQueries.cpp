// Casts, box overlaps and the debug view of the colliders: questions asked of the world between
// steps, answered from the simulation's current state.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace encore {

using physics_internal::BoxMargin;
using physics_internal::DimsOf;
using physics_internal::LayerBit;
using physics_internal::ShapeDims;


namespace {

/// The filter every query applies: the object's layer in the mask, triggers only when asked,
/// never a body without solid colliders.
bool QueryAccepts(const btCollisionObject* o, std::uint32_t mask, bool includeTriggers) {
    // The user pointer is the object's ObjectInfo; an object without one is passed over.
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return false;
    if (!(mask & LayerBit(info->layer))) return false;
    if (info->trigger && !includeTriggers) return false;
    // ColliderOf would have no collider to return for such a body.
    if (info->kind == ObjectInfo::Kind::Body && info->body->solids.empty()) return false;
    return true;
}

/// Hits at the very start of a cast mean the cast began inside a collider: those are skipped.
constexpr btScalar kStartFraction = btScalar(1e-6);

// Keeps the nearest hit beyond the start of the ray and the compound child it belongs to, so that
// ColliderOf can tell which of a body's solids was hit.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    // Replaces Bullet's own group and mask test, so only the query's filter decides what is
    // tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Returning the current closest fraction leaves the search range as it was, so colliders
        // further along are still found.
        if (r.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        // For a compound shape Bullet passes the child's index in this field. Without shape info
        // it stays -1, which ColliderOf resolves to the body's first solid.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::uint32_t mask;
    bool triggers;
    int child = -1;
};

// The same rules as RayCallback, for a swept shape: hits at the start are skipped and the child
// index is kept with the closest hit.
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

// Gathers an object and child index for each touching contact point, so one collider can appear
// many times; OverlapBox removes the repeats.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* query, std::uint32_t mask, bool triggers,
                    std::vector<std::pair<const btCollisionObject*, int>>& hits)
        : query(query), mask(mask), triggers(triggers), hits(hits) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap: Bullet also reports points that are near but not touching.
        if (cp.getDistance() > 0) return 0;
        // The query box can be on either side of the pair, so the other object and its child index
        // are picked by comparing addresses.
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

// Shared by both casts. The rigid body stays empty for a static collider.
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
    // The negated comparison also rejects a NaN distance. A unit vector has length 1, so a length
    // under 0.5 marks a direction that could not be normalised.
    if (!(distance > 0.0f) || math::Length(dir) < 0.5f) return false;
    // Must come before the test, as it does before a step, since the test reads the simulation's
    // objects and not the nodes.
    _impl->Sync();
    const btVector3 from = ToBt(origin);
    // The cap keeps the end point finite when a caller passes an infinite distance.
    const btVector3 to = ToBt(origin + dir * std::min(distance, 1.0e6f));
    RayCallback cb(from, to, mask, includeTriggers);
    _impl->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderState* s = _impl->ColliderOf(cb.m_collisionObject, cb.child);
    if (!s) return false;
    // The fraction is relative to the capped length, so the same cap is applied here: a hit at
    // 0.25 of a 40 m ray is 10 m away.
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
    // A sphere looks the same from every side, so the sweep needs no rotation.
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    _impl->world->convexSweepTest(&sphere, start, end, cb, 0);
    if (!cb.hasHit()) return false;
    ColliderState* s = _impl->ColliderOf(cb.m_hitCollisionObject, cb.child);
    if (!s) return false;
    // The distance is how far the sphere's centre travels, not how far away the contact point is.
    // A sphere of radius 0.5 sent straight at a wall 10 m away reports 9.5.
    FillHit(s, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length, hit);
    return true;
}

void PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                              bool includeTriggers, std::vector<Collider*>& out) {
    out.clear();
    // The sign of an extent is ignored, so -2 and 2 describe the same box.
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
    // The query object is never added to the world; contactTest checks it against the world's
    // objects and reports through the callback.
    _impl->world->contactTest(&query, cb);
    std::vector<ColliderState*>& found = _impl->overlapFound;
    found.clear();
    for (const auto& [object, child] : hits) {
        if (ColliderState* s = _impl->ColliderOf(object, child)) found.push_back(s);
    }
    // Sorting by id puts repeats side by side, which std::unique needs, and makes the result
    // independent of the order Bullet reports in. Hits on ids 5, 2, 5 become 2, 5.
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
        // A body's solid has no object of its own, so its pose is the body's pose with the
        // relative pose applied inside it: a body at x = 10 and an unrotated offset of 2 give 12.
        // A collider without an object must therefore have an owner.
        btTransform t = s.object ? s.object->getWorldTransform() : s.owner->rigid->getWorldTransform() * s.relative;
        // Uses the scale baked into the shape, so the view shows the size the simulation works
        // with.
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
        // Static means that no body owns the collider; a trigger can be static too.
        shape.isStatic = s.owner == nullptr;
        shape.isKinematic = s.owner && s.owner->kinematic;
        out.push_back(shape);
    }
}

} // namespace encore
