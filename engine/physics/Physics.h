// The game's door to physics: the layer collision matrix and the scene queries (ray cast,
// sphere cast, box overlap) of the current runtime's physics world. Layer masks have one bit per
// layer (bit n = layer n); kAllLayers selects every layer.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

namespace encore {

class Collider;

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    /// A mask with the single bit of `layer` (0..31; others give 0).
    static constexpr std::uint32_t LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }

    /// Sets whether colliders on layers a and b meet (both ways). Every pair meets by default.
    static void SetLayerCollision(int a, int b, bool collide);
    /// World gravity, metres per second squared (default 0, -9.81, 0).
    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);

    /// First collider on a layer of `mask` that a ray from `origin` along `direction` meets
    /// within `distance` metres. Colliders the ray starts inside are not reported.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float distance, std::uint32_t mask,
                        RaycastHit& hit, bool includeTriggers = true);
    /// First collider a sphere of `radius` meets when swept from `origin` along `direction` for
    /// `distance` metres. Colliders the sphere overlaps at its start are not reported.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float distance,
                           std::uint32_t mask, RaycastHit& hit, bool includeTriggers = true);
    /// Every collider on a layer of `mask` that overlaps the box (world centre, half extents in
    /// metres, world rotation), each once, in a stable order.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                             std::uint32_t mask = kAllLayers, bool includeTriggers = true);
    /// The same into a caller's list (cleared first), for code that must not allocate.
    static void OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::uint32_t mask,
                           bool includeTriggers, std::vector<Collider*>& out);
};

} // namespace encore
