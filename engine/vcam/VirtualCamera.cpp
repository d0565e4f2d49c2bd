/*
 * Moves a followed camera to the pose its body asks for and keeps the camera listed in the
 * runtime's registry while it is enabled. An update first notices a change of target, then either
 * jumps to the framed position or takes a damped step. The node's rotation is only read, so the
 * view direction has to be set elsewhere.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace encore {

FramingBody* VirtualCamera::Body() const { return GetNode().GetComponent<FramingBody>(); }

void VirtualCamera::UpdateCameraState(float dt) {
    Node* target = follow.Get();
    FramingBody* body = Body();
    // Compared before the early return so that losing the target is recorded too: following A,
    // then nothing, then A again snaps instead of gliding. The stored pointer is only compared,
    // never dereferenced.
    if (target != _lastFollow) {
        _lastFollow = target;
        _snap = true;
    }
    // Returning here leaves a pending snap set, so it still applies at the first update that has
    // both a target and an active body.
    if (!target || !body || !body->IsActiveAndEnabled()) return;
    Node& node = GetNode();
    const Quat view = node.Rotation();
    const Vec3 point = target->TransformPoint(body->trackedObjectOffset);
    node.SetPosition(_snap ? body->DesiredPosition(point, view) : body->Step(node.Position(), point, view, dt));
    _snap = false;
}

void VirtualCamera::OnEnable() {
    // Without a current runtime the camera is not listed and its stamp stays 0.
    if (Runtime* rt = Runtime::Current()) _stamp = rt->GetService<VirtualCameraRegistry>().Add(this);
    _snap = true;
}

void VirtualCamera::OnDisable() {
    if (Runtime* rt = Runtime::Current()) {
        // Looks the registry up and accepts that there may be none, where enabling expects to get
        // one.
        if (auto* registry = rt->FindService<VirtualCameraRegistry>()) registry->Remove(this);
    }
    _stamp = 0;
}

void VirtualCamera::Register(DataRegistry& r) {
    r.Struct<CameraLens>("CameraLens")
        .Field("_fieldOfView", &CameraLens::fieldOfView)
        .Field("_nearClipPlane", &CameraLens::nearClipPlane)
        .Field("_farClipPlane", &CameraLens::farClipPlane)
        .Validate([](const CameraLens& l, Validation& v) {
            if (l.fieldOfView < 1.0f || l.fieldOfView > 179.0f) v.Error("_fieldOfView", "must be from 1 to 179 degrees");
            if (l.nearClipPlane <= 0.0f) v.Error("_nearClipPlane", "must be above 0");
            if (l.farClipPlane <= l.nearClipPlane) v.Error("_farClipPlane", "must be beyond _nearClipPlane");
        });
    r.Component<VirtualCamera>("VirtualCamera")
        .Field("_priority", &VirtualCamera::priority)
        .Field("_follow", &VirtualCamera::follow)
        .Field("_lens", &VirtualCamera::lens);
}

} // namespace encore
