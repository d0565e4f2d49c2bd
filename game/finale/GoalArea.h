// The goal area: plays its confetti when the character reaches the goal.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class DataRegistry;
class Node;

class GoalArea final : public Component, public IEventSubscribable<GameEventType> {
public:
    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "GoalArea"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Node> _confettiEffects; ///< direct children each carry a particle effect
};

} // namespace encore
