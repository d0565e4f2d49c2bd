// The camera rig: five virtual cameras in use (running, goal run-out and dive, landing result,
// stage entry, stage finish), chosen at creation from a normal and a creative set. It binds
// them to the spawned character, pulls the running camera back and tilts it per popularity
// phase, loosens its sideways damping in turns, and switches cameras through the finale,
// letting the brain blend between them.
#pragma once

#include "engine/math/Ease.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <array>

namespace encore {

class CameraBrain;
class CameraMovableArea;
class CharacterCore;
class DataRegistry;
class VirtualCamera;

class CameraRigController final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds of the distance and pitch tweens of a phase change.
    static constexpr float kPhaseTweenSeconds = 0.3f;
    /// Seconds the running camera's x damping takes to reach 0 in a turn.
    static constexpr float kTurnDampingSeconds = 0.5f;
    /// Yaw of the stage sway, degrees either side.
    static constexpr float kStageSwayYaw = 16.0f;

    /// Makes `camera` live: the brain's default blend becomes ease-in-out over
    /// `transitionDuration` seconds (0: a cut; `ease` does not change the style), the camera's
    /// node is activated and the other in-use cameras' nodes deactivated.
    void SetActiveCamera(VirtualCamera* camera, float transitionDuration, Ease ease = Ease::InOutQuad);
    /// Tweens the camera's framing distance to `distance` (units) unless it is there already.
    void SetCameraDistance(VirtualCamera* camera, float distance);
    /// Tweens the camera's local rotation to the Euler angles `rotation` (degrees) unless its
    /// world rotation reads those angles already.
    void SetCameraRotation(VirtualCamera* camera, const Vec3& rotation);
    /// Distance and pitch of the running camera for the current popularity phase.
    void OnPopularityPhaseChanged();

    /// The cameras in use.
    VirtualCamera* PlayerCam() const { return _playerCam.Get(); }
    VirtualCamera* DivingCam() const { return _divingCam.Get(); }
    VirtualCamera* NormalResultCam() const { return _normalResultCam.Get(); }
    VirtualCamera* StageEnterCam() const { return _stageEnterCam.Get(); }
    VirtualCamera* StageFinishCam() const { return _stageFinishCam.Get(); }
    /// The running camera's framing distance, local pitch and x damping at creation.
    float PlayerCameraDefaultDis() const { return _playerCameraDefaultDis; }
    float PlayerCameraDefaultRotX() const { return _playerCameraDefaultRotX; }
    float PlayerCamDefaultXDamping() const { return _playerCamDefaultXDamping; }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CameraRigController"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::array<VirtualCamera*, 5> InUse() const;
    void BindToPlayer();
    void StartStageSway();

    Ref<CameraBrain> _brain;
    Ref<VirtualCamera> _playerCamProd;
    Ref<VirtualCamera> _divingCamProd;
    Ref<VirtualCamera> _normalResultCamProd;
    Ref<VirtualCamera> _stageEnterCamProd;
    Ref<VirtualCamera> _stageFinishCamProd;
    Ref<CameraMovableArea> _playerCamMovableAreaProd;
    Ref<VirtualCamera> _playerCamCreativeFront;
    Ref<VirtualCamera> _playerCamCreativeAngle;
    Ref<VirtualCamera> _divingCamCreative;
    Ref<VirtualCamera> _normalResultCamCreative;
    Ref<VirtualCamera> _stageEnterCamCreative;
    Ref<VirtualCamera> _stageFinishCamCreative;
    Ref<CameraMovableArea> _playerCamMovableAreaCreative;

    Ref<VirtualCamera> _playerCam;
    Ref<VirtualCamera> _divingCam;
    Ref<VirtualCamera> _normalResultCam;
    Ref<VirtualCamera> _stageEnterCam;
    Ref<VirtualCamera> _stageFinishCam;
    Ref<CharacterCore> _player;
    float _playerCameraDefaultDis = 0.0f;
    float _playerCameraDefaultRotX = 0.0f;
    float _playerCamDefaultXDamping = 0.0f;
    Tween _cameraDisTween;
    Tween _cameraRotTween;
    float _cameraDisTarget = 0.0f; ///< where the running distance tween ends
    Vec3 _cameraRotTarget{0.0f};   ///< where the running rotation tween ends (Euler degrees)
    Tween _turnDampingTween;
};

} // namespace encore
