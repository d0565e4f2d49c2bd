// The character's ground probe: one sphere cast down from above the node every frame, telling
// the movers whether the character stands on ground (layer 8), on what slope (the normal of the
// face below the probe, not of the edge the sphere may rest on) and where.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace encore {

class DataRegistry;

class GroundDetection final : public Component {
public:
    /// True when the last probe hit a collider on the ground layer.
    bool OnGround() const { return _onGround; }
    /// Normal of the ground face under the probe, world space; zero after a miss. Over the edge
    /// of a face it keeps that face's normal until the sphere leaves the edge.
    const Vec3& GroundNormal() const { return _groundNormal; }
    /// World point of the last ground hit; zero after a miss.
    const Vec3& GroundPos() const { return _groundPos; }

    /// Runs the probe now (the frame update calls it).
    void Probe();

    std::string_view TypeName() const override { return "GroundDetection"; }
    static void Register(DataRegistry& registry);

protected:
    void OnUpdate() override { Probe(); }

private:
    Vec3 SurfaceNormal(const Vec3& origin, const Vec3& down, const RaycastHit& sphereHit) const;

    std::uint32_t _groundLayer = 1u << 8; ///< layer mask the probe can hit (default: ground)
    float _rayRadius = 0.1f;         ///< probe sphere radius, units
    float _rayDistance = 1.0f;       ///< cast length, units
    float _rayStartPosOffset = 0.5f; ///< cast start above the node along its up axis, units
    bool _onGround = false;
    bool _onGroundBefore = false; // the previous probe's result
    Vec3 _groundNormal{0.0f};
    Vec3 _groundPos{0.0f};
};

} // namespace encore
