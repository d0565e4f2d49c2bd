// The goal line: a trigger volume on the goal-line layer that the character reads its finale
// kind from. It switches its own collider off at the first contact of the player layer, so
// the hand-over to the finale happens once.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/EndGameType.h"
#include "game/character/IGoalLine.h"

namespace encore {

class Collider;
class DataRegistry;

class GoalLine final : public Component, public IGoalLine {
public:
    /// The finale this goal line starts.
    EndGameType GetEndGameType() const override { return _endGameType; }

    std::string_view TypeName() const override { return "GoalLine"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    EndGameType _endGameType = EndGameType::StageDive;
    Ref<Collider> _collider;
};

} // namespace encore
