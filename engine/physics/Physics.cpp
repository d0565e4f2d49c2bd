/*
 * Forwards static physics calls to the PhysicsWorld service of the current Runtime, which is
 * looked up afresh on every call, so no world pointer is kept here. Without a runtime, each call
 * logs an error and gives a neutral result: setters do nothing, gravity is zero, casts miss and
 * overlaps are empty.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"

namespace encore {

namespace {

// Returns null when no runtime is live, so callers must check. The name passed in only labels the
// log line, as in "Physics::Gravity: no runtime is live".
PhysicsWorld* World(const char* what) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error(std::string("Physics::") + what + ": no runtime is live");
        return nullptr;
    }
    return &rt->GetService<PhysicsWorld>();
}

} // namespace

void Physics::SetLayerCollision(int a, int b, bool collide) {
    if (PhysicsWorld* w = World("SetLayerCollision")) w->SetLayerCollision(a, b, collide);
}

Vec3 Physics::Gravity() {
    PhysicsWorld* w = World("Gravity");
    return w ? w->Gravity() : Vec3{0.0f};
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(gravity);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float distance, std::uint32_t mask, RaycastHit& hit,
                      bool includeTriggers) {
    PhysicsWorld* w = World("Raycast");
    if (!w) {
        // Clears the caller's hit, so a result from an earlier cast can't be mistaken for this
        // one.
        hit = RaycastHit{};
        return false;
    }
    return w->Raycast(origin, direction, distance, mask, hit, includeTriggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float distance, std::uint32_t mask,
                         RaycastHit& hit, bool includeTriggers) {
    PhysicsWorld* w = World("SphereCast");
    if (!w) {
        hit = RaycastHit{};
        return false;
    }
    return w->SphereCast(origin, radius, direction, distance, mask, hit, includeTriggers);
}

// Builds a new vector per call; the overload below lets frequent callers reuse one.
std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           std::uint32_t mask, bool includeTriggers) {
    std::vector<Collider*> out;
    OverlapBox(center, halfExtents, rotation, mask, includeTriggers, out);
    return out;
}

void Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                         bool includeTriggers, std::vector<Collider*>& out) {
    // Cleared before the lookup, so old entries vanish even when there is no world to query.
    out.clear();
    if (PhysicsWorld* w = World("OverlapBox")) w->OverlapBox(center, halfExtents, rotation, mask, includeTriggers, out);
}

} // namespace encore
