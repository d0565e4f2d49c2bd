// The stage: dark until the character has reached its place on it, then (0.8 s after
// ReachStageFinishPos) the speakers pulse, the spark cannons fire and the player displays
// light up.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <vector>

namespace encore {

class DataRegistry;
class Node;
class StageSparkCannon;
class StageSpeaker;

class GoalStage final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds from ReachStageFinishPos to the show.
    static constexpr float kShowDelay = 0.8f;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "GoalStage"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine ShowRoutine();

    std::vector<Ref<StageSpeaker>> _speakers;
    std::vector<Ref<StageSparkCannon>> _sparkCannons;
    std::vector<Ref<Node>> _playerDisplay;
};

} // namespace encore
