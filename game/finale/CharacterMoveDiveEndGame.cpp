/*
 * Carries the character from the goal line to one of two endings. Each frame steers, checks for
 * the runway's edge and leans the model; each physics step sets the forward velocity and measures
 * the real one, which the edge check hands back to the body as its flight speed. Trigger contacts
 * collect the multiplier and start the stage ending, and a collision with the seats starts the
 * other. Both endings run as routines that stop the movement, announce their progress as game
 * events and finally ask for the result.
 */
#include "game/finale/CharacterMoveDiveEndGame.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/RawInput.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/tween/NodeTweens.h"
#include "game/character/GroundDetection.h"
#include "game/config/GameSetting.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/core/TransformExtensions.h"
#include "game/device/Vibration.h"
#include "game/finale/BonusPanel.h"
#include "game/input/InputManager.h"

#include <cmath>

namespace encore {

namespace {

/// Screen width in pixels for turning a drag into a fraction of the screen; never zero.
float ScreenWidth() {
    Runtime* runtime = Runtime::Current();
    const RawInput* input = runtime ? runtime->FindService<RawInput>() : nullptr;
    const float width = input ? input->ScreenSize().x : 0.0f;
    return width >= 1.0f ? width : 1.0f;
}

/// A probe hit on a face steeper than this is the runway's edge, not ground: the forward
/// direction projected onto it vanishes, and the character would stall at the edge for good.
constexpr float kMaxRunwaySlope = 60.0f;

bool StandsOnRunway(const GroundDetection& ground) {
    if (!ground.OnGround()) return false;
    // For a unit normal the dot product is the cosine of the slope, so a larger value means
    // flatter ground. A 45 degree face gives about 0.71 and passes the limit of 0.5; a 70 degree
    // face gives about 0.34 and fails.
    return math::Dot(ground.GroundNormal(), math::kUp) >= std::cos(kMaxRunwaySlope * math::kDegToRad);
}

IEndGamePayout* FindPayout() {
    Runtime& runtime = Runtime::Get();
    if (Node* window = runtime.FindWithTag(TagName::ResultWindow)) {
        if (auto* payout = window->GetComponent<IEndGamePayout>()) return payout;
    }
    // The window manager keeps closed windows inactive, where a tag search does not look.
    return runtime.FindComponent<IEndGamePayout>(true);
}

} // namespace

void CharacterMoveDiveEndGame::Register(DataRegistry& r) {
    r.Component<CharacterMoveDiveEndGame>("CharacterMoveDiveEndGame")
        .Field("_charModel", &CharacterMoveDiveEndGame::_charModel);
}

void CharacterMoveDiveEndGame::OnCreate() {
    Node& node = GetNode();
    _rb = node.GetComponent<RigidBody>();
    _groundDetection = node.GetComponentInChildren<GroundDetection>(true);
    _payout = FindPayout();
    if (Node* model = _charModel.Get()) _defaultLocalRot = model->LocalRotation();
    // Starting from the default rotation keeps the model from turning before the first drag.
    _requiredRot = _defaultLocalRot;
}

void CharacterMoveDiveEndGame::StartMove() {
    _shouldMoveForward = true;
    _canMoveHorizontal = true;
}

void CharacterMoveDiveEndGame::StopMove() {
    _shouldMoveForward = false;
    _canMoveHorizontal = false;
    if (RigidBody* rb = _rb.Get()) rb->SetVelocity(Vec3(0.0f));
}

void CharacterMoveDiveEndGame::OnUpdate() {
    // Once the movement has stopped, neither the edge check nor the lean runs again, so the launch
    // below happens once per start and the model keeps its last rotation.
    if (!_shouldMoveForward) return;
    const CharacterSetting& setting = GameSetting::Character();
    Node& node = GetNode();

    // 1. Steering: an unsmoothed sideways step, clamped to the runway's half width.
    const InputManager* input = InputManager::Instance();
    if (_canMoveHorizontal && input && input->PressedExceptGui() && input->TouchPhase() == SATouchPhase::Moved) {
        // The drag counts as a share of the screen width, so the same swipe steers alike on
        // different resolutions: 108 pixels of 1080 give 0.1.
        const float d = input->DeltaPosition().x / ScreenWidth();
        float step = d * setting.HMoveSpeedOnDiveEndGame();
        const float limit = setting.HMoveDisLimitOnDiveEndGame();
        const float x = node.LocalPosition().x;
        // The step is shortened to end exactly on the limit. With a limit of 2 and x at 1.9, a
        // step of 0.3 becomes 0.1.
        if (x + step > limit) {
            step = limit - x;
        } else if (x + step < -limit) {
            step = -limit - x;
        }
        node.SetLocalPosition(node.LocalPosition() + Vec3(step, 0.0f, 0.0f));
        const float yaw = d > 0.0f ? setting.CharRotLimitYOnDiveEndGame() : -setting.CharRotLimitYOnDiveEndGame();
        // The yaw is added to the default rotation, not the current one, so it does not build up
        // over a long drag. Only the side depends on the drag; the angle is the full limit.
        _requiredRot = math::Euler(math::ToEuler(_defaultLocalRot) + Vec3(0.0f, yaw, 0.0f));
    } else {
        _requiredRot = _defaultLocalRot;
    }

    // 2. Off the edge: fly on with exactly the velocity of the last physics step.
    const GroundDetection* ground = _groundDetection.Get();
    if (ground && !StandsOnRunway(*ground)) {
        // StopMove has to come first: it zeroes the velocity, so the change added next becomes the
        // whole velocity instead of adding to the running speed.
        StopMove();
        if (RigidBody* rb = _rb.Get()) rb->AddForce(_lastVelocity, ForceMode::VelocityChange);
    }

    // 3. The model leans towards the drag, a bounded step per frame.
    if (Node* model = _charModel.Get()) {
        model->SetLocalRotation(math::RotateTowards(model->LocalRotation(), _requiredRot, setting.CharRotSpeedYOnDiveEndGame()));
    }
}

void CharacterMoveDiveEndGame::OnFixedUpdate() {
    RigidBody* rb = _rb.Get();
    if (!rb) return;
    if (_shouldMoveForward) {
        const GroundDetection* ground = _groundDetection.Get();
        const Vec3 normal = ground ? ground->GroundNormal() : Vec3(0.0f);
        // Projecting onto the ground plane makes the run follow the slope instead of pushing into
        // it or lifting off.
        const Vec3 forward = math::ProjectOnPlane(GetNode().Forward(), normal);
        rb->SetVelocity(forward * GameSetting::Character().MoveThrustOnDiveEndGame());
    }
    const Vec3 position = rb->Position();
    // Taken from the distance covered, so it reflects what the physics really did rather than the
    // velocity requested above. Moving 0.2 units in a 0.02 second step gives 10 units per second.
    _lastVelocity = (position - _lastPos) / Time::FixedDeltaTime();
    _lastPos = position;
}

void CharacterMoveDiveEndGame::OnTriggerEnter(Collider& other) {
    Node& node = other.GetNode();
    if (node.CompareTag(TagName::DivePoint)) {
        // A body settling after its ending may slide or bounce into a dive point: no dive then.
        if (_seatsLanded || _stageEntered) return;
        InGameEvents::Trigger(GameEventType::ReachDivePos);
    } else if (node.CompareTag(TagName::StageEnterPoint)) {
        if (_stageEntered) return;
        // Set before the payout and the events, so a second stage trigger cannot start this ending
        // again.
        _stageEntered = true;
        if (!GameSetting::General().IsCreative()) PayOut();
        InGameEvents::Trigger(GameEventType::ReachStage);
        StartRoutine(*this, MoveToStageFinishPos());
        Vibration::Play(HapticFeedback::Success);
    } else if (node.CompareTag(TagName::BonusMultiplierTrigger)) {
        // The trigger collider may sit on a child node of the panel, hence the search through the
        // parents.
        if (BonusPanel* panel = node.GetComponentInParent<BonusPanel>()) {
            panel->ActivatePanel();
            // The value replaces the earlier one and is not summed: crossing ×2 and then ×3 leaves
            // 3.
            _totalCoinMultiplier = panel->CoinMultiplier();
        }
        Vibration::Play(HapticFeedback::MediumImpact);
    }
}

void CharacterMoveDiveEndGame::OnCollisionBegin(const Collision& collision) {
    const Collider* other = collision.collider.Get();
    if (!other || !other->GetNode().CompareTag(TagName::AudienceSeatsGround)) return;
    if (_seatsLanded) return;
    // The body can touch the seats several times while it settles; only the first contact starts
    // the ending.
    _seatsLanded = true;
    StartRoutine(*this, OnLandedAudienceSeats());
}

void CharacterMoveDiveEndGame::PayOut() {
    // Retried here because the window may not have existed when this component was created. If
    // there is still none, no coins are paid and the ending goes on.
    if (!_payout) _payout = FindPayout();
    if (IEndGamePayout* payout = _payout.Get()) payout->OnFinishedEndGame(_totalCoinMultiplier);
}

Routine CharacterMoveDiveEndGame::MoveToStageFinishPos() {
    StopMove();
    // A kinematic body is not moved by forces or gravity, so physics does not compete with the
    // tween for the position.
    if (RigidBody* rb = _rb.Get()) rb->SetIsKinematic(true);
    Node& node = GetNode();
    if (Node* finish = Runtime::Get().FindWithTag(TagName::StageFinishPos)) {
        const Vec3 spot = finish->Position();
        // The character keeps its own height; only x and z come from the finish spot. Without such
        // a spot the walk is skipped, but the events below still fire.
        const Vec3 target{spot.x, node.Position().y, spot.z};
        co_await TweenMove(node, target, kStageWalkSeconds).SetEase(Ease::Linear).WaitForCompletion();
    }
    InGameEvents::Trigger(GameEventType::ReachStageFinishPos);
    // A point behind the character is the target, so this turns it half way round.
    TransformExtensions::LookYToTarget(node, node.Position() - node.Forward());
    // The stage show waits 0.8 seconds from the event above, which leaves about 2.2 seconds of it
    // before the result is requested.
    co_await WaitForSeconds(kStageResultDelay);
    InGameEvents::Trigger(GameEventType::NeedsShowResult);
}

Routine CharacterMoveDiveEndGame::OnLandedAudienceSeats() {
    StopMove();
    const bool creative = GameSetting::General().IsCreative();
    Node& node = GetNode();
    // Creative mode skips the turn and the payout, but the events and the result request still
    // follow.
    if (!creative) TransformExtensions::LookYToTarget(node, node.Position() - node.Forward());
    if (!creative) PayOut();
    Vibration::Play(HapticFeedback::MediumImpact);
    InGameEvents::Trigger(GameEventType::LandedAudienceSeatsGround);
    co_await WaitForSeconds(kSeatsResultDelay);
    InGameEvents::Trigger(GameEventType::NeedsShowResult);
}

} // namespace encore
