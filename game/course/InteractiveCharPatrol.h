// Walks a course character's model round a loop of check points once the level has been built:
// each leg turns the model to the next active check point and walks there in a straight line.
#pragma once

#include "engine/anim/ClipPlayer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;

class InteractiveCharPatrol final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The endless loop of legs.
    Routine StartPatrol();
    /// With patrolling on: stops the loop and every tween on the model where it stands.
    void StopPatrol();

    bool EnablePatrol() const { return _enablePatrol; }
    /// The node the legs move; null when unset.
    Node* CharModel() const { return _charModel.Get(); }
    /// The clip player found below the patrol when it was created; null when there is none.
    ClipPlayer* Animation() const { return _animation.Get(); }
    /// The check point walked to or last reached; null before the first leg.
    Node* CurrentCheckPoint() const { return _currentCheckPoint.Get(); }
    bool IsPatrolling() const;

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
};

} // namespace encore
