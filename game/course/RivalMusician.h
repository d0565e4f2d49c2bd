// A rival (enemy) or supporter musician on the course. When the character bumps into it, it
// stops patrolling, turns about, switches its trigger off so it cannot be hit twice, taunts and
// knocks; the popularity change belongs to the character.
#pragma once

#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/character/IInteractiveCharacter.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/course/InteractiveCharPatrol.h"

#include <string_view>

namespace encore {

class DataRegistry;

class RivalMusician final : public Component, public IInteractiveCharacter, public IEventSubscribable<GameEventType> {
public:
    InteractiveCharacterType CharacterType() const override { return _characterType; }
    /// The stored value; a negative entry counts as 0.
    int PopularityValue() const override { return _popularityValue < 0 ? 0 : _popularityValue; }
    void OnCollisionPlayer() override;

    Collider* TriggerCollider() const { return _trigger.Get(); }

    /// Listens to the game events but reacts to none.
    void OnTriggerEvent(GameEventType eventType) override { (void)eventType; }

    std::string_view TypeName() const override { return "RivalMusician"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    InteractiveCharacterType _characterType = InteractiveCharacterType::Enemy;
    int _popularityValue = 0;
    Ref<Node> _charModel;
    Ref<InteractiveCharPatrol> _charPatrol;
    Ref<ClipPlayer> _animation;
    Ref<Collider> _trigger;
};

} // namespace encore
