// The physics step and what it found: the touching pairs of each step, compared with the last
// step's, become trigger enter and exit and collision begin events, delivered after the step.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/Collision.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace encore {

// Reads Bullet's own no-response flag, so it works on an object whose user pointer is null.
bool PhysicsWorld::Impl::IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Maps a Bullet object to one of our colliders. An object that is not a body returns its own
// collider and ignores childIndex. For a body the index picks from solids, so that list must keep
// the order of the shape's children. With three solids, index 2 gives the third, while -1 or 3
// falls back to the first. The result is null without a user pointer or solids.
ColliderState* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->kind != ObjectInfo::Kind::Body) return info->collider;
    const auto& solids = info->body->solids;
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[static_cast<std::size_t>(childIndex)];
    return solids.front();
}

// Rebuilds triggerTouches from the broadphase pairs, whose boxes overlap but whose shapes may not.
// CollectContacts later turns the entries into contacts and empties the list.
void PhysicsWorld::Impl::FindTriggerTouches(btOverlappingPairCache& pairs) {
    triggerTouches.clear();
    // One side of a pair: a body's solid colliders (placed by the body's pose), or the object's
    // own collider.
    const auto parts = [](const btCollisionObject* o, auto each) {
        const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) return;
        if (info->kind != ObjectInfo::Kind::Body) {
            info->collider->volume.pose = o->getWorldTransform();
            each(info->collider);
            return;
        }
        for (ColliderState* s : info->body->solids) {
            // The pose must be refreshed before the callback runs, because the separation is
            // measured on these volumes.
            s->volume.pose = o->getWorldTransform() * s->relative;
            each(s);
        }
    };
    const btBroadphasePairArray& list = pairs.getOverlappingPairArray();
    for (int i = 0; i < list.size(); ++i) {
        const auto* o0 = static_cast<const btCollisionObject*>(list[i].m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(list[i].m_pProxy1->m_clientObject);
        if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
        // The qualified call runs Bullet's base rule even if the dispatcher overrides it. That
        // rule refuses, among others, pairs in which both objects are inactive.
        const bool tested = dispatcher->btCollisionDispatcher::needsCollision(o0, o1);
        parts(o0, [&](ColliderState* a) {
            parts(o1, [&](ColliderState* b) {
                if (a == b) return;
                if (!tested) {
                    // Recorded as untested with separation 0, so a sleeping pair keeps its trigger
                    // contact but can't begin one.
                    triggerTouches.push_back({a, b, 0, false});
                    return;
                }
                const btScalar separation = physics_internal::Separation(a->volume, b->volume);
                // Zero counts as touching here but not as deep later: -0.01 can start a pair, 0
                // can only keep one, and 0.01 is dropped.
                if (separation <= 0) triggerTouches.push_back({a, b, separation, true});
            });
        });
    }
}

// Orders the two sides by id, so a pair has the same key whichever way round Bullet reports it:
// ids 7 and 3 give a = 3 and b = 7. The caller fills in depth, deep and, for solid pairs, point
// and normal.
PhysicsWorld::Impl::Contact PhysicsWorld::Impl::MakeContact(ColliderState* s0, ColliderState* s1) const {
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
    // Needs at least one side with a non-kinematic body; without it, a solid pair is tracked but
    // sends no begin event.
    c.dynamicPair = (a->owner && !a->owner->kinematic) || (b->owner && !b->owner->kinematic);
    c.velocityA = VelocityBefore(a->owner);
    c.velocityB = VelocityBefore(b->owner);
    return c;
}

// Gathers candidates in found, reduces them to one entry per pair in current, then merges current
// with the last step's contacts to make events. Both lists must be sorted by key, since each walk
// only moves forward.
void PhysicsWorld::Impl::CollectContacts() {
    found.clear();
    // Solid pairs: from the contact manifolds.
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold while the pair is merely close, so one without points is no
        // contact.
        if (points == 0) continue;
        ColliderState* s0 = ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
        ColliderState* s1 = ColliderOf(m->getBody1(), m->getContactPoint(0).m_index1);
        if (!s0 || !s1 || s0 == s1) continue;
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            // Distance is negative in penetration, so the smallest is the deepest: of 0.01, -0.03
            // and -0.01, the second wins.
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Contact c = MakeContact(s0, s1);
        c.depth = pt.getDistance();
        c.deep = c.depth < 0;
        c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
        const Vec3 normalOnBody0 = FromBt(pt.m_normalWorldOnB); // points from body 1 to body 0
        // Uses the same id comparison as MakeContact; if the two differed, the normal would point
        // the wrong way for swapped pairs.
        c.normalOnA = s1->id < s0->id ? -normalOnBody0 : normalOnBody0;
        found.push_back(std::move(c));
    }
    // Trigger pairs: overlapping starts a pair, touching keeps it; an untested pair only keeps.
    for (const TriggerTouch& t : triggerTouches) {
        Contact c = MakeContact(t.a, t.b);
        c.depth = t.separation;
        c.deep = t.tested && t.separation < 0;
        found.push_back(std::move(c));
    }
    triggerTouches.clear();
    std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) {
        if (!x.SameKey(y)) return x.KeyLess(y);
        return x.depth < y.depth; // the deepest first among one pair's manifolds
    });
    // One entry per pair; a pair starts touching in penetration and stays while it has points.
    current.clear();
    std::size_t prev = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The first entry of a key is the deepest, so if it is not deep, none of the pair's others
        // are.
        if (i > 0 && found[i].SameKey(found[i - 1])) continue;
        while (prev < contacts.size() && contacts[prev].KeyLess(found[i])) ++prev;
        const bool wasTouching = prev < contacts.size() && contacts[prev].SameKey(found[i]);
        // A new pair at depth 0.01 is ignored, at -0.01 it starts, and back at 0.01 it stays. This
        // stops resting contacts from flickering between begin and end.
        if (found[i].deep || wasTouching) current.push_back(found[i]);
    }
    // Diff against the previous step, in key order.
    events.clear();
    std::size_t p = 0;
    std::size_t q = 0;
    while (p < contacts.size() || q < current.size()) {
        if (q == current.size() || (p < contacts.size() && contacts[p].KeyLess(current[q]))) {
            // A solid pair that ends is dropped without an event.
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
            // The key is in both lists, so the pair is still touching and nothing is sent. With A
            // and B before and B and C now, A exits, B is silent and C enters.
            ++p;
            ++q;
        }
    }
    contacts.swap(current);
}

// Removes the pairs without exit events and leaves the rest in order. A pair still touching at the
// next step is compared as if new.
void PhysicsWorld::Impl::DropContactsOf(std::uint64_t id) {
    std::erase_if(contacts, [id](const Contact& c) { return c.idA == id || c.idB == id; });
}

// Sends to the collider's node, then to its body's node if that is a different one, so a shared
// node hears only once. The liveness checks repeat because the first callback may destroy either
// collider.
template <class Send>
void PhysicsWorld::Impl::SendToSide(const Ref<Collider>& self, const Ref<RigidBody>& body, const Ref<Collider>& other, Send send) {
    if (!Live(self) || !Live(other)) return;
    Node* own = &self->GetNode();
    send(*own);
    if (!Live(self) || !Live(other)) return;
    RigidBody* rb = body.Get();
    if (rb && !rb->IsDestroyed() && &rb->GetNode() != own) send(rb->GetNode());
}

void PhysicsWorld::Impl::Deliver() {
    // Callbacks run over a separate list, so changes to events can't disturb the loop.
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
            // Each side gets the other's velocity minus its own. With A moving at 5 along x and B
            // still, A receives -5 and B receives 5.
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

// Nodes receive their new poses before events go out, so callbacks see the result of this step.
void PhysicsWorld::Impl::Step() {
    Sync();
    // Must come before the simulation, which changes velocities as it resolves contacts.
    for (auto& [id, b] : bodies) b->velocityBeforeStep = b->rigid->getLinearVelocity();
    // maxSubSteps 0: exactly one simulation tick of the given length, no interpolation.
    world->stepSimulation(PhysicsWorld::kFixedStep, 0, PhysicsWorld::kFixedStep);
    ++steps;
    for (auto& [id, bp] : bodies) {
        BodyState& b = *bp;
        if (b.kinematic || !b.inWorld) continue;
        const btTransform& t = b.rigid->getWorldTransform();
        b.node->SetPositionAndRotation(FromBt(t.getOrigin()), math::Normalized(FromBt(t.getRotation())));
        // Read after the write above, so the stored version already includes this change.
        b.writtenVersion = b.node->PoseVersion();
    }
    CollectContacts();
    Deliver();
}

} // namespace encore
