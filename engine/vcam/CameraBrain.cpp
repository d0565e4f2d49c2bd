/*
 * Drives the node it sits on, and that node's Camera if there is one, from the virtual cameras in
 * the registry. A camera-phase hook runs ManualUpdate, which updates the enabled virtual cameras,
 * chooses the live one, blends towards it if needed and stores the result as the output. Apply
 * then writes that output, plus the current shake, to the node. The stored output is also where
 * the next blend starts.
 */
#include "engine/vcam/CameraBrain.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/vcam/CameraImpulseSource.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace encore {

void CameraBrain::OnCreate() {
    _hook = Runtime::Get().AddHook(FramePhase::Camera, [this] {
        if (IsActiveAndEnabled()) ManualUpdate(Time::DeltaTime());
    });
}

void CameraBrain::OnDestroy() {
    if (_hook != 0) {
        // The runtime may already be gone, hence Current() with a null check.
        if (Runtime* rt = Runtime::Current()) rt->RemoveHook(_hook);
        _hook = 0;
    }
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* cam : Runtime::Get().GetService<VirtualCameraRegistry>().Cameras()) {
        if (!cam->IsActiveAndEnabled()) continue;
        // The highest priority wins, and on a tie the larger activation stamp. If both are equal,
        // the one met first stays.
        if (!best || cam->priority > best->priority ||
            (cam->priority == best->priority && cam->ActivationStamp() > best->ActivationStamp())) {
            best = cam;
        }
    }
    return best;
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCameraRegistry& registry = Runtime::Get().GetService<VirtualCameraRegistry>();
    // Runs before the choice and covers cameras that are not live too, so one that becomes live
    // this frame already has its state updated.
    for (VirtualCamera* cam : registry.Cameras()) {
        if (cam->IsActiveAndEnabled()) cam->UpdateCameraState(dt);
    }
    VirtualCamera* live = ChooseLive();
    if (!live) return;
    if (live != _live.Get()) {
        _live = live;
        // Without an earlier output there is no pose to blend from. Treating a time of zero or
        // less as a cut also keeps the division by _blend.time below valid.
        const bool cut = !_hasOutput || defaultBlend.style == CameraBlendStyle::Cut || defaultBlend.time <= 0.0f;
        _blending = !cut;
        if (_blending) {
            // A copy, so changing defaultBlend midway does not disturb the running blend.
            _blend = defaultBlend;
            _blendElapsed = 0.0f;
            // Starts from the last output rather than the old camera's pose, so a change in the
            // middle of a blend does not jump.
            _fromPosition = _outPosition;
            _fromRotation = _outRotation;
            _fromLens = _outLens;
        }
    } else if (_blending) {
        // Not reached on the frame a blend starts, which therefore uses fraction 0. With a time of
        // 2 and steps of 0.5 the fractions run 0, 0.25, 0.5, 0.75, 1.
        _blendElapsed += dt;
    }

    // The target is read afresh each step, so a blend follows a live camera that is moving.
    const Node& node = live->GetNode();
    Vec3 position = node.Position();
    Quat rotation = node.Rotation();
    CameraLens lens = live->lens;
    if (_blending) {
        const float w = BlendWeight(_blend.style, _blendElapsed / _blend.time);
        position = math::LerpUnclamped(_fromPosition, position, w);
        rotation = math::Slerp(_fromRotation, rotation, w);
        lens.fieldOfView = math::LerpUnclamped(_fromLens.fieldOfView, lens.fieldOfView, w);
        lens.nearClipPlane = math::LerpUnclamped(_fromLens.nearClipPlane, lens.nearClipPlane, w);
        lens.farClipPlane = math::LerpUnclamped(_fromLens.farClipPlane, lens.farClipPlane, w);
        // Tested after mixing, so the step that reaches the end is still weighted, with its
        // fraction clamped to 1.
        if (_blendElapsed >= _blend.time) _blending = false;
    }
    _outPosition = position;
    _outRotation = rotation;
    _outLens = lens;
    _hasOutput = true;
    Apply();
}

void CameraBrain::Apply() {
    Vec3 shake{0.0f};
    for (CameraImpulseSource* source : Runtime::Get().GetService<VirtualCameraRegistry>().ImpulseSources()) {
        if (source->IsActiveAndEnabled()) shake += source->CurrentOffset();
    }
    // The shake is in camera axes, so the output rotation turns it into world space. It is left
    // out of _outPosition, or it would leak into the start of the next blend.
    GetNode().SetPositionAndRotation(_outPosition + _outRotation * shake, _outRotation);
    if (Camera* camera = GetNode().GetComponent<Camera>()) {
        camera->fieldOfView = _outLens.fieldOfView;
        camera->nearClipPlane = _outLens.nearClipPlane;
        camera->farClipPlane = _outLens.farClipPlane;
    }
}

void CameraBrain::Register(DataRegistry& r) {
    r.Enum<CameraBlendStyle>("CameraBlendStyle", {{"Cut", CameraBlendStyle::Cut},
                                                  {"EaseInOut", CameraBlendStyle::EaseInOut},
                                                  {"EaseIn", CameraBlendStyle::EaseIn},
                                                  {"EaseOut", CameraBlendStyle::EaseOut},
                                                  {"Linear", CameraBlendStyle::Linear}});
    r.Struct<CameraBlendDefinition>("CameraBlendDefinition")
        .Field("_style", &CameraBlendDefinition::style)
        .Field("_time", &CameraBlendDefinition::time)
        .Validate([](const CameraBlendDefinition& b, Validation& v) {
            if (b.time < 0.0f) v.Error("_time", "must not be negative");
        });
    r.Component<CameraBrain>("CameraBrain").Field("_defaultBlend", &CameraBrain::defaultBlend);
}

} // namespace encore
