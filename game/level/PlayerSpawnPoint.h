// Brings the character into the level when the stage has loaded: the normal or the creative
// character, at this point's position and heading, as a sibling of the point.
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/scene/Component.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;
class Node;

class PlayerSpawnPoint final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Instantiates the character here, turns it to this point's forward and raises
    /// PlayerSpawned. Returns the character (null when the template cannot be built).
    Node* SpawnPlayer();

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "PlayerSpawnPoint"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    TemplateRef _playerTemplate;
    TemplateRef _creativePlayerTemplate;
};

} // namespace encore
