// Walks a course character's model round a loop of check points once the level has been built:
// each leg turns the model to the next active check point and walks there in a straight line.
#pragma once

#include "engine/anim/ClipPlayer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

class InteractiveCharPatrol final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The endless loop of legs.
    Routine StartPatrol();
    /// With patrolling on: stops the loop and every tween on the model where it stands.
    void StopPatrol();

    bool EnablePatrol() const { return _enablePatrol; }
    /// Patrolling is on and has not been stopped: it walks its loop, or will once the stage has
    /// loaded.
    bool Walks() const { return _enablePatrol && !_stopped; }
    /// The node the legs move; null when unset.
    Node* CharModel() const { return _charModel.Get(); }
    /// The clip player found below the patrol when it was created; null when there is none.
    ClipPlayer* Animation() const { return _animation.Get(); }
    /// The check point walked to or last reached; null before the first leg.
    Node* CurrentCheckPoint() const { return _currentCheckPoint.Get(); }
    bool IsPatrolling() const;
    /// The walk of the leg under way (ended between legs).
    Tween Walk() const { return _walk; }

    // Sleeping with its course piece: the walk stops with the piece and, on waking, the legs it
    // missed are replayed frame by frame with the very routine and tweens that would have walked
    // them, so it then stands, faces and waits exactly as if it had never slept.
    /// True while it is midway through a leg (patrolling, its walk playing) and all it moves and
    /// reads (the model, the check points) lies below its own node: it may then sleep whole.
    bool CanSleepWalking() const;
    /// With its node just put to sleep: holds the walk, which the wake leaves to the patrol.
    void FallAsleepWalking();
    /// Before its node wakes: takes the frame times the walk missed while it slept.
    void NoteMissedFrames();
    /// Once its node is awake: walks the missed frames one by one, each with the routine's turn
    /// first (a leg that ended starts the next) and then the walk's.
    void WakeWalking();

    /// StageLoaded: "Default" without patrol, else "Walking" and the loop.
    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "InteractiveCharPatrol"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine MoveToNextCheckPoint();
    Node* NextCheckPoint() const;

    bool _enablePatrol = false;
    float _moveDurationPerUnit = 0.5f;
    Ref<Node> _charModel;
    Ref<Node> _checkPoints;
    Ref<Node> _currentCheckPoint;
    Ref<ClipPlayer> _animation;
    RoutineHandle _patrolRoutine;
    Tween _walk; ///< the leg's walk (ended between legs)
    bool _walkHeld = false; ///< the walk was held for a sleep
    bool _stopped = false;  ///< StopPatrol ended the loop
    /// Room for the runs of frame times a sleep misses (see TweenManager::kMissedRuns).
    static constexpr std::size_t kMissedFrameRuns = 256;
    std::vector<TweenManager::PhaseTimes> _missedFrames; ///< of the sleep being woken from
};

} // namespace encore
