/*
 * Waits for StageLoaded, then runs a routine that sends the model from check point to check point.
 * NextCheckPoint picks the goal, MoveToNextCheckPoint turns the model and awaits one tween, and
 * StartPatrol repeats that without end. _currentCheckPoint carries the place in the loop from one
 * leg to the next.
 */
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
    // The routine and the tween are separate: stopping the loop prevents further legs, while
    // killing the model's tweens ends the leg under way. The loop goes first, so the end of a
    // tween cannot lead into another leg.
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
    // Stored before the walk starts, since the next call searches onward from this point.
    _currentCheckPoint = Ref<Node>(target);
    const Vec3 goal = target->Position();
    TransformExtensions::LookYToTarget(*model, goal);
    // The duration is measured from the patrol's own node, wherever the model stands.
    const float duration = math::Length(goal - GetNode().Position()) * _moveDurationPerUnit;
    // A goal 4 units away at 0.5 seconds per unit takes 2 seconds. A goal at the patrol's own node
    // gives 0, so the model is placed there directly, and the one-frame wait keeps the endless
    // loop yielding.
    if (duration <= 0.0f) {
        model->SetPosition(goal);
        co_await NextFrame();
        co_return;
    }
    const Tween walk = TweenMove(*model, goal, duration).SetEase(Ease::Linear);
    co_await walk.WaitForCompletion();
}

} // namespace encore
