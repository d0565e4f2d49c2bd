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

void GroundDetection::Probe() {
    const Node& node = GetNode();
    const Vec3 up = node.Up();
    const Vec3 origin = node.Position() + up * _rayStartPosOffset;
    RaycastHit hit;
    if (Physics::SphereCast(origin, _rayRadius, -up, _rayDistance, _groundLayer, hit)) {
        const Collider* collider = hit.collider.Get();
        _onGround = collider && collider->GetNode().Layer() == LayerNo::GROUND;
        if (_onGround) {
            _groundNormal = hit.normal;
            _groundPos = hit.point;
        }
    } else {
        _onGround = false;
        _groundNormal = Vec3(0.0f);
        _groundPos = Vec3(0.0f);
    }
}

} // namespace encore
