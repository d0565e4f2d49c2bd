#include "game/character/GroundDetection.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "game/core/LayerNo.h"

namespace encore {

void GroundDetection::Register(DataRegistry& registry) {
    registry.Component<GroundDetection>("GroundDetection")
        .Field("_groundLayer", &GroundDetection::_groundLayer)
        .Field("_rayRadius", &GroundDetection::_rayRadius)
        .Field("_rayDistance", &GroundDetection::_rayDistance)
        .Field("_rayStartPosOffset", &GroundDetection::_rayStartPosOffset);
}

Vec3 GroundDetection::SurfaceNormal(const Vec3& origin, const Vec3& down, const RaycastHit& sphereHit) const {
    // A sphere resting on an edge reports the direction from the edge to its centre, which
    // tilts more the further the centre hangs over; the movers would run down into every
    // drop-off. The face straight below the centre is what the character stands on: while the
    // centre hangs over the edge of that face, its normal from before still holds.
    RaycastHit below;
    const bool faceBelow = Physics::Raycast(origin, down, _rayDistance + _rayRadius, _groundLayer, below, false) &&
                           below.collider.Get() == sphereHit.collider.Get();
    if (faceBelow) return below.normal;
    return _onGroundBefore ? _groundNormal : sphereHit.normal;
}

void GroundDetection::Probe() {
    _onGroundBefore = _onGround;
    const Node& node = GetNode();
    const Vec3 up = node.Up();
    const Vec3 origin = node.Position() + up * _rayStartPosOffset;
    RaycastHit hit;
    if (Physics::SphereCast(origin, _rayRadius, -up, _rayDistance, _groundLayer, hit)) {
        const Collider* collider = hit.collider.Get();
        _onGround = collider && collider->GetNode().Layer() == LayerNo::GROUND;
        if (_onGround) {
            _groundNormal = SurfaceNormal(origin, -up, hit);
            _groundPos = hit.point;
        }
    } else {
        _onGround = false;
        _groundNormal = Vec3(0.0f);
        _groundPos = Vec3(0.0f);
    }
}

} // namespace encore
