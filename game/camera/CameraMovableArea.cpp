/*
 * Keeps a collider volume in step with a virtual camera once the level has started. The collider
 * is disabled at creation and stays so until LevelStart, which snaps the node to the camera,
 * enables the collider and lets the per-frame update copy the camera's position.
 */
#include "game/camera/CameraMovableArea.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/InGameEvents.h"

namespace encore {

void CameraMovableArea::Register(DataRegistry& r) {
    r.Component<CameraMovableArea>("CameraMovableArea")
        .Field("_collider", &CameraMovableArea::_collider)
        .Field("_targetCam", &CameraMovableArea::_targetCam);
}

void CameraMovableArea::SetCamera(VirtualCamera* camera) { _targetCam = camera; }

void CameraMovableArea::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Collider* c = _collider.Get()) c->SetEnabled(false);
}

void CameraMovableArea::OnDestroy() { InGameEvents::Dispose(this); }

void CameraMovableArea::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::LevelStart) return;
    if (VirtualCamera* cam = _targetCam.Get()) GetNode().SetPosition(cam->GetNode().Position());
    _shouldFollowVcam = true;
    if (Collider* c = _collider.Get()) c->SetEnabled(true);
}

void CameraMovableArea::OnUpdate() {
    VirtualCamera* cam = _targetCam.Get();
    if (!cam || !_shouldFollowVcam) return;
    Node& node = GetNode();
    // Local coordinates are copied from one node to the other, so the two line up in the world
    // only while their parents share the same frame.
    const Vec3& camLocal = cam->GetNode().LocalPosition();
    node.SetLocalPosition(Vec3(node.LocalPosition().x, camLocal.y, camLocal.z));
}

} // namespace encore
