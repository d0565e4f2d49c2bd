/*
 * Moves the carrier in two ways that exclude each other. On straight lane the physics step turns
 * the stored speed into a velocity along the ground; during a turn the _isTurning flag holds that
 * velocity at zero while two tweens move and rotate the node. The flag is set first in Turn and
 * cleared when the path tween completes.
 */
#include "game/character/CharacterMoveLane.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "game/audio/GameSounds.h"
#include "game/character/GroundDetection.h"
#include "game/core/InGameEvents.h"

namespace encore {

void CharacterMoveLane::Register(DataRegistry& registry) { registry.Component<CharacterMoveLane>("CharacterMoveLane"); }

void CharacterMoveLane::OnCreate() {
    InGameEvents::Subscribe(this);
    _rb = GetNode().GetComponent<RigidBody>();
    _groundDetection = GetNode().GetComponentInChildren<GroundDetection>(true);
}

void CharacterMoveLane::OnDestroy() { InGameEvents::Dispose(this); }

void CharacterMoveLane::OnTriggerEvent(GameEventType) {}

void CharacterMoveLane::SetMoveSpeed(float speed) {
    if (speed != _currentMoveSpeed) _currentMoveSpeed = speed;
}

void CharacterMoveLane::OnFixedUpdate() {
    RigidBody* rb = _rb.Get();
    if (!rb) return;
    if (_isTurning || _currentMoveSpeed == 0.0f) {
        // Zero is written rather than skipping the step, because a body keeps its last velocity
        // and would push against the path tween.
        rb->SetVelocity(Vec3(0.0f));
        return;
    }
    const GroundDetection* probe = _groundDetection.Get();
    const Vec3 normal = probe ? probe->GroundNormal() : Vec3(0.0f);
    // Not renormalised: on a slope the speed shrinks with the cosine of the slope angle. A zero
    // normal (airborne) leaves the forward vector as it is.
    rb->SetVelocity(math::ProjectOnPlane(GetNode().Forward(), normal) * _currentMoveSpeed);
}

void CharacterMoveLane::Turn(const std::vector<Vec3>& path, const Node& entrance, const Node& exit) {
    _isTurning = true;
    GameSounds::Play(SoundEffect::Corner);
    InGameEvents::Trigger(GameEventType::StartPlayerTurn);
    // A listener of StartPlayerTurn may have destroyed this component, so the node is not used
    // before this check.
    if (IsDestroyed()) return;
    Node& carrier = GetNode();
    const float direction = exit.LocalPosition().x >= entrance.LocalPosition().x ? 90.0f : -90.0f;
    // The target is relative to the present heading: yaw 90 with a right turn aims at 180.
    // Rotation and path share duration and easing, so they end together.
    TweenRotate(carrier, carrier.EulerAngles() + Vec3{0.0f, direction, 0.0f}, kTurnDuration, RotateMode::Shortest)
        .SetEase(Ease::Linear);
    PathOptions options;
    options.type = PathType::CatmullRom;
    Ref<CharacterMoveLane> self(this);
    TweenPath(carrier, path, kTurnDuration, options).SetEase(Ease::Linear).OnComplete([self] {
        if (!self) return;
        // Cleared before the event, so that a listener already reads IsTurning as false.
        self->_isTurning = false;
        InGameEvents::Trigger(GameEventType::EndPlayerTurn);
    });
}

} // namespace encore
