#include "game/course/InteractiveCharPatrol.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "game/core/InGameEvents.h"
#include "game/core/TransformExtensions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace encore {

void InteractiveCharPatrol::Register(DataRegistry& registry) {
    registry.Component<InteractiveCharPatrol>("InteractiveCharPatrol")
        .Field("_enablePatrol", &InteractiveCharPatrol::_enablePatrol)
        .Field("_moveDurationPerUnit", &InteractiveCharPatrol::_moveDurationPerUnit)
        .Field("_charModel", &InteractiveCharPatrol::_charModel)
        .Field("_checkPoints", &InteractiveCharPatrol::_checkPoints);
}

void InteractiveCharPatrol::OnCreate() {
    InGameEvents::Subscribe(this);
    _animation = GetNode().GetComponentInChildren<ClipPlayer>(true);
    // Room for the frame times of a sleep at a steady rate or nearly, so that a wake in a running
    // frame takes nothing from the heap.
    _missedFrames.reserve(kMissedFrameRuns);
}

// Pairs with the Subscribe in OnCreate, so the event system does not keep a destroyed listener.
void InteractiveCharPatrol::OnDestroy() { InGameEvents::Dispose(this); }

void InteractiveCharPatrol::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::StageLoaded) return;
    ClipPlayer* clips = _animation.Get();
    if (!_enablePatrol) {
        if (clips) clips->Play("Default");
        return;
    }
    if (clips) clips->Play("Walking");
    _stopped = false;
    _patrolRoutine = StartRoutine(*this, StartPatrol());
}

bool InteractiveCharPatrol::IsPatrolling() const { return IsRoutineRunning(_patrolRoutine); }

Routine InteractiveCharPatrol::StartPatrol() {
    // This loop has no wait of its own: every path through a leg must suspend at least once, or
    // control would never return to the frame.
    for (;;) co_await MoveToNextCheckPoint();
}

void InteractiveCharPatrol::StopPatrol() {
    if (!_enablePatrol) return;
    _stopped = true;
    StopRoutine(_patrolRoutine);
    if (Node* model = _charModel.Get()) KillTweens(*model, false);
}

Node* InteractiveCharPatrol::NextCheckPoint() const {
    Node* points = _checkPoints.Get();
    if (!points || points->ChildCount() == 0) return nullptr;
    Node* current = _currentCheckPoint.Get();
    if (!current) return points->Child(0);
    // The active check point after the current one, wrapping to the first active one; walked in
    // place so a patrol step does not build a list.
    Node* firstActive = nullptr;
    // With children A, B (inactive) and C, current A gives C, and current C wraps to A. If the
    // current point has been switched off it is not met in the walk, so the first active one is
    // returned; with none active the result is null.
    bool passedCurrent = false;
    for (std::size_t i = 0; i < points->ChildCount(); ++i) {
        Node* child = points->Child(i);
        if (!child->ActiveSelf()) continue;
        if (passedCurrent) return child;
        if (!firstActive) firstActive = child;
        if (child == current) passedCurrent = true;
    }
    return firstActive;
}

Routine InteractiveCharPatrol::MoveToNextCheckPoint() {
    Node* target = NextCheckPoint();
    Node* model = _charModel.Get();
    if (!target || !model) {
        // Nothing to walk to: look again next frame rather than spin inside this one.
        co_await NextFrame();
        co_return;
    }
    _currentCheckPoint = Ref<Node>(target);
    const Vec3 goal = target->Position();
    TransformExtensions::LookYToTarget(*model, goal);
    // The duration is measured from the patrol's own node, wherever the model stands.
    const float duration = math::Length(goal - GetNode().Position()) * _moveDurationPerUnit;
    if (duration <= 0.0f) {
        model->SetPosition(goal);
        co_await NextFrame();
        co_return;
    }
    _walk = TweenMove(*model, goal, duration).SetEase(Ease::Linear);
    co_await _walk.WaitForCompletion();
}

bool InteractiveCharPatrol::CanSleepWalking() const {
    const Node* model = _charModel.Get();
    const Node* points = _checkPoints.Get();
    const Node& own = GetNode();
    return _enablePatrol && _walk.IsPlaying() && IsPatrolling() && model && (model == &own || model->IsChildOf(own)) &&
           (!points || points == &own || points->IsChildOf(own));
}

void InteractiveCharPatrol::FallAsleepWalking() {
    _walk.Pause();
    _walkHeld = true;
}

void InteractiveCharPatrol::NoteMissedFrames() {
    if (!_walkHeld) return;
    if (TweenManager* tweens = TweenManager::Current()) tweens->MissedPhases(_walk, _missedFrames);
}

void InteractiveCharPatrol::WakeWalking() {
    if (!_walkHeld) return;
    _walkHeld = false;
    _walk.Play();
    TweenManager* tweens = TweenManager::Current();
    Runtime* runtime = Runtime::Current();
    RoutineScheduler* routines = runtime ? runtime->FindService<RoutineScheduler>() : nullptr;
    std::uint64_t frames = 0;
    for (const TweenManager::PhaseTimes& times : _missedFrames) frames += times.count;
    // Awake, each frame resumes the routine (once the walk it waits for has ended: the next leg
    // turns the model and makes the next walk) before its tweens phase moves the walk; a walk
    // catches up to the frame it ends in, and the routine's next turn is the frame after.
    for (std::uint64_t frame = 0; tweens && routines && frame < frames;) {
        routines->ReplayFrame(_patrolRoutine);
        const std::uint64_t next = _walk.IsPlaying() ? tweens->CatchUp(_walk, _missedFrames, frame) : frame;
        frame = std::max(next, frame + 1);
    }
    _missedFrames.clear();
}

} // namespace encore
