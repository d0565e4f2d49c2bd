/*
 * Decides which of five virtual cameras is live and how the running one is framed. Creation picks
 * the production or the creative set and records the running camera's authored framing.
 * PlayerSpawned then ties the set to the character, and later events either reframe the running
 * camera or call SetActiveCamera for the next part of the finale. Distance, rotation and turn
 * damping each have one stored tween, killed before its successor starts so that no two write the
 * same value.
 */
#include "game/camera/CameraRigController.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraMovableArea.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterPopularity.h"
#include "game/config/GameSetting.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"

#include <cmath>

namespace encore {

namespace {

void SetCameraActive(const Ref<VirtualCamera>& camera, bool active) {
    if (VirtualCamera* cam = camera.Get()) cam->GetNode().SetActive(active);
}

void SetAreaActive(const Ref<CameraMovableArea>& area, bool active) {
    if (CameraMovableArea* a = area.Get()) a->GetNode().SetActive(active);
}

// Compares axis by axis through the angle difference, not by plain subtraction, so 360 and 0 count
// as equal. Two different Euler triples for the same orientation still count as different.
bool SameAngles(const Vec3& a, const Vec3& b) {
    constexpr float kTolerance = 1e-3f; // degrees: Euler angles read back carry rounding
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(math::DeltaAngle(a[i], b[i])) > kTolerance) return false;
    }
    return true;
}

} // namespace

void CameraRigController::Register(DataRegistry& r) {
    r.Component<CameraRigController>("CameraRigController")
        .Field("_brain", &CameraRigController::_brain)
        .Field("_playerCamProd", &CameraRigController::_playerCamProd)
        .Field("_divingCamProd", &CameraRigController::_divingCamProd)
        .Field("_normalResultCamProd", &CameraRigController::_normalResultCamProd)
        .Field("_stageEnterCamProd", &CameraRigController::_stageEnterCamProd)
        .Field("_stageFinishCamProd", &CameraRigController::_stageFinishCamProd)
        .Field("_playerCamMovableAreaProd", &CameraRigController::_playerCamMovableAreaProd)
        .Field("_playerCamCreativeFront", &CameraRigController::_playerCamCreativeFront)
        .Field("_playerCamCreativeAngle", &CameraRigController::_playerCamCreativeAngle)
        .Field("_divingCamCreative", &CameraRigController::_divingCamCreative)
        .Field("_normalResultCamCreative", &CameraRigController::_normalResultCamCreative)
        .Field("_stageEnterCamCreative", &CameraRigController::_stageEnterCamCreative)
        .Field("_stageFinishCamCreative", &CameraRigController::_stageFinishCamCreative)
        .Field("_playerCamMovableAreaCreative", &CameraRigController::_playerCamMovableAreaCreative);
}

// Entries are null where data assigned no camera, so callers test each one before use.
std::array<VirtualCamera*, 5> CameraRigController::InUse() const {
    return {_playerCam.Get(), _divingCam.Get(), _normalResultCam.Get(), _stageEnterCam.Get(), _stageFinishCam.Get()};
}

void CameraRigController::OnCreate() {
    InGameEvents::Subscribe(this);
    const GeneralSetting& general = GameSetting::General();
    const bool creative = general.IsCreative();
    const bool angled = general.CreativeCamAngle() == CreativeCameraAngleType::AngleAbout45;

    // Cameras of both sets are switched here because SetActiveCamera touches only the five in use;
    // one left active in the other set would stay active beside them.
    for (const Ref<VirtualCamera>* cam :
         {&_playerCamProd, &_divingCamProd, &_normalResultCamProd, &_stageEnterCamProd, &_stageFinishCamProd}) {
        SetCameraActive(*cam, !creative);
    }
    // The two creative running cameras exclude each other: the angle setting picks one, and
    // outside creative mode both are off.
    SetCameraActive(_playerCamCreativeFront, creative && !angled);
    SetCameraActive(_playerCamCreativeAngle, creative && angled);
    for (const Ref<VirtualCamera>* cam :
         {&_divingCamCreative, &_normalResultCamCreative, &_stageEnterCamCreative, &_stageFinishCamCreative}) {
        SetCameraActive(*cam, creative);
    }

    if (CameraMovableArea* area = _playerCamMovableAreaProd.Get()) area->SetCamera(_playerCamProd.Get());
    if (creative) {
        SetAreaActive(_playerCamMovableAreaProd, false);
        SetAreaActive(_playerCamMovableAreaCreative, true);
        _playerCam = angled ? _playerCamCreativeAngle : _playerCamCreativeFront;
        // The area reads its target at LevelStart and on every update, so it must be given the
        // running camera chosen just above.
        if (CameraMovableArea* area = _playerCamMovableAreaCreative.Get()) area->SetCamera(_playerCam.Get());
    } else {
        SetAreaActive(_playerCamMovableAreaProd, true);
        _playerCam = _playerCamProd;
        SetAreaActive(_playerCamMovableAreaCreative, false);
    }
    _divingCam = creative ? _divingCamCreative : _divingCamProd;
    _normalResultCam = creative ? _normalResultCamCreative : _normalResultCamProd;
    _stageEnterCam = creative ? _stageEnterCamCreative : _stageEnterCamProd;
    _stageFinishCam = creative ? _stageFinishCamCreative : _stageFinishCamProd;

    // These values are read before any phase or turn changes them, since later code computes from
    // them. Without a framing body, distance and damping keep their initial 0.
    if (VirtualCamera* running = _playerCam.Get()) {
        if (const FramingBody* body = running->Body()) {
            _playerCameraDefaultDis = body->cameraDistance;
            _playerCamDefaultXDamping = body->xDamping;
        }
        _playerCameraDefaultRotX = running->GetNode().LocalEulerAngles().x;
    }
    // A zero duration makes this a cut, and the call leaves just the running camera active out of
    // the five switched on above.
    SetActiveCamera(_playerCam.Get(), 0.0f);
}

// The stored tweens are killed so that none goes on writing to a camera after the rig is gone.
void CameraRigController::OnDestroy() {
    InGameEvents::Dispose(this);
    _cameraDisTween.Kill();
    _cameraRotTween.Kill();
    _turnDampingTween.Kill();
}

// A null `camera` matches no entry, so nothing is activated and all the cameras in use are
// switched off. The blend is set before any node changes, so the new duration is already in place
// when the switch happens.
void CameraRigController::SetActiveCamera(VirtualCamera* camera, float transitionDuration, Ease) {
    if (CameraBrain* brain = _brain.Get()) {
        brain->defaultBlend.style = CameraBlendStyle::EaseInOut;
        brain->defaultBlend.time = transitionDuration;
    }
    // Activate first, then deactivate, so the new camera is enabled before the others leave.
    for (VirtualCamera* cam : InUse()) {
        if (cam && cam == camera) cam->GetNode().SetActive(true);
    }
    for (VirtualCamera* cam : InUse()) {
        if (cam && cam != camera) cam->GetNode().SetActive(false);
    }
}

// Does nothing for a null camera or one without a framing body.
void CameraRigController::SetCameraDistance(VirtualCamera* camera, float distance) {
    FramingBody* body = camera ? camera->Body() : nullptr;
    if (!body) return;
    // While a tween runs the camera is on its way to that tween's end, not where it stands now.
    const float heading = _cameraDisTween.IsActive() ? _cameraDisTarget : body->cameraDistance;
    // Exact comparison works during a tween because the target is stored unchanged. Say a tween
    // from 10 to 12 has reached 11: another request for 12 returns here and lets it finish, while
    // a request for 10 replaces it and starts back from 11.
    if (heading == distance) return;
    _cameraDisTween.Kill();
    _cameraDisTarget = distance;
    // The lambdas hold a Ref and test it on each call, so a body destroyed in mid-tween is
    // skipped, not dereferenced.
    Ref<FramingBody> ref(body);
    _cameraDisTween = TweenTo<float>([ref] { return ref ? ref->cameraDistance : 0.0f; },
                                     [ref](float d) {
                                         if (FramingBody* b = ref.Get()) b->cameraDistance = d;
                                     },
                                     distance, kPhaseTweenSeconds)
                          .SetEase(Ease::InOutQuad)
                          .SetTarget(*body);
}

void CameraRigController::SetCameraRotation(VirtualCamera* camera, const Vec3& rotation) {
    if (!camera) return;
    Node& node = camera->GetNode();
    const Vec3 heading = _cameraRotTween.IsActive() ? _cameraRotTarget : node.EulerAngles();
    if (SameAngles(heading, rotation)) return;
    _cameraRotTween.Kill();
    // Stored for the next call, which compares against this end value while the tween is active; a
    // repeated request then does not restart it.
    _cameraRotTarget = rotation;
    _cameraRotTween = TweenLocalRotate(node, rotation, kPhaseTweenSeconds, RotateMode::Shortest);
}

// Offsets are counted from the defaults recorded at creation, not from the current pose, so
// repeated phase changes do not add up. With a default distance of 10 and 0.5 per phase, phase
// value 2 gives 11, and going back to 1 gives 10.5. Creative mode keeps its authored framing.
void CameraRigController::OnPopularityPhaseChanged() {
    if (GameSetting::General().IsCreative()) return;
    VirtualCamera* running = _playerCam.Get();
    if (!running) return;
    const CharacterSetting& setting = GameSetting::Character();
    const float p = static_cast<float>(static_cast<int>(CharacterPopularity::CurrentPopularityPhase));
    SetCameraDistance(running, _playerCameraDefaultDis + p * setting.AdditionalCameraDisPerPopularityPhase());
    // Just the pitch is recomputed; yaw and roll are passed through as they stand at this moment.
    const Vec3 local = running->GetNode().LocalEulerAngles();
    SetCameraRotation(running, Vec3(_playerCameraDefaultRotX + p * setting.AdditionalCameraRotXPerPopularityPhase(), local.y, local.z));
}

// Without a node tagged as the player this returns early, and SuccessCameraInit is not raised.
void CameraRigController::BindToPlayer() {
    Node* playerNode = Runtime::Get().FindWithTag(TagName::Player);
    if (!playerNode) return;
    _player = playerNode->GetComponent<CharacterCore>();
    for (VirtualCamera* cam : {_playerCam.Get(), _divingCam.Get(), _normalResultCam.Get(), _stageEnterCam.Get(),
                               _stageFinishCam.Get()}) {
        if (cam) cam->follow = playerNode;
    }
    // The rig rides on the character's carrier, so it travels and turns with it.
    GetNode().SetParent(playerNode->Parent(), true);
    // Raised last, so that listeners find the follow targets and the rig's new parent already set.
    InGameEvents::Trigger(GameEventType::SuccessCameraInit);
}

// The first tween swings to +16 degrees in 1 s. The second waits out that second, then takes 2 s
// to reach -16, as it covers the full 32 degrees, and swings back and forth without end. Pitch and
// roll are read once, so both tweens hold them at the same values.
void CameraRigController::StartStageSway() {
    VirtualCamera* cam = _stageFinishCam.Get();
    if (!cam) return;
    Node& node = cam->GetNode();
    const Vec3 e = node.LocalEulerAngles();
    TweenLocalRotate(node, Vec3(e.x, kStageSwayYaw, e.z), 1.0f, RotateMode::Shortest).SetEase(Ease::InOutQuad);
    TweenLocalRotate(node, Vec3(e.x, -kStageSwayYaw, e.z), 2.0f, RotateMode::Shortest)
        .SetEase(Ease::InOutQuad)
        .SetDelay(1.0f)
        .SetLoops(-1, LoopType::Yoyo);
}

void CameraRigController::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::PlayerSpawned: BindToPlayer(); break;
    case GameEventType::PlayerDeath:
        // Clearing the follow target stops the running camera from tracking the character after
        // death.
        if (VirtualCamera* running = _playerCam.Get()) running->follow = nullptr;
        break;
    case GameEventType::PlayerReachGoal:
        SetActiveCamera(_divingCam.Get(), GameSetting::General().IsCreative() ? 0.8f : 0.6f);
        break;
    case GameEventType::StartPlayerTurn:
        if (VirtualCamera* running = _playerCam.Get()) {
            if (FramingBody* body = running->Body()) {
                // A second turn may start while the last damping tween still runs; killing it
                // keeps a single writer on xDamping.
                _turnDampingTween.Kill();
                Ref<FramingBody> ref(body);
                _turnDampingTween = TweenTo<float>([ref] { return ref ? ref->xDamping : 0.0f; },
                                                   [ref](float d) {
                                                       if (FramingBody* b = ref.Get()) b->xDamping = d;
                                                   },
                                                   0.0f, kTurnDampingSeconds)
                                        .SetTarget(*body);
            }
        }
        break;
    case GameEventType::EndPlayerTurn:
        // A turn shorter than the damping tween must not leave the tween running on: it would
        // drag the restored damping back to zero for the rest of the run.
        _turnDampingTween.Kill();
        if (VirtualCamera* running = _playerCam.Get()) {
            if (FramingBody* body = running->Body()) body->xDamping = _playerCamDefaultXDamping;
        }
        break;
    case GameEventType::PopularityPhaseChanged: OnPopularityPhaseChanged(); break;
    case GameEventType::LandedAudienceSeatsGround: SetActiveCamera(_normalResultCam.Get(), 1.0f); break;
    case GameEventType::ReachStage: SetActiveCamera(_stageEnterCam.Get(), 0.8f); break;
    case GameEventType::ReachStageFinishPos:
        // The switch starts at 0.8 s and blends for 0.2 s, so it is complete at 1.0 s; the sway
        // begins 0.4 s later, at 1.4 s, and does not mix with the blend.
        ComponentExtensions::ExecWithDelay(*this, 0.8f, [this] { SetActiveCamera(_stageFinishCam.Get(), 0.2f); });
        ComponentExtensions::ExecWithDelay(*this, 1.4f, [this] { StartStageSway(); });
        break;
    default: break;
    }
}

} // namespace encore
