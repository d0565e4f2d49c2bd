// The stage door: its two wings swing open (by 100 degrees each, from where they stand) when
// the character's collider enters the door's trigger volume.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class Collider;
class DataRegistry;
class Node;

class StageDoor final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Degrees each wing turns per opening.
    static constexpr float kOpenAngle = 100.0f;
    /// Seconds an opening takes.
    static constexpr float kOpenDuration = 0.5f;

    /// The door listens to the bus but reacts to no event.
    void OnTriggerEvent(GameEventType) override {}

    std::string_view TypeName() const override { return "StageDoor"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Open();

    Ref<Node> _leftDoor;
    Ref<Node> _rightDoor;
};

} // namespace encore
