/*
 * Turns the StageLoaded event into a character in the level. The point listens from OnCreate to
 * OnDestroy, picks one of its two templates by the general settings' creative flag at the moment
 * of spawning, and reports the result with PlayerSpawned. SpawnPlayer keeps no record of the
 * character, so each call instantiates a new one.
 */
#include "game/level/PlayerSpawnPoint.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/config/GameSetting.h"
#include "game/core/InGameEvents.h"

namespace encore {

void PlayerSpawnPoint::Register(DataRegistry& registry) {
    registry.Component<PlayerSpawnPoint>("PlayerSpawnPoint")
        .Field("_playerTemplate", &PlayerSpawnPoint::_playerTemplate)
        .Field("_creativePlayerTemplate", &PlayerSpawnPoint::_creativePlayerTemplate);
}

void PlayerSpawnPoint::OnCreate() { InGameEvents::Subscribe(this); }

void PlayerSpawnPoint::OnDestroy() { InGameEvents::Dispose(this); }

void PlayerSpawnPoint::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::StageLoaded) SpawnPlayer();
}

Node* PlayerSpawnPoint::SpawnPlayer() {
    const TemplateRef& chosen = GameSetting::General().IsCreative() ? _creativePlayerTemplate : _playerTemplate;
    Node& self = GetNode();
    Node* player = Runtime::Get().GetService<DataService>().Templates().Instantiate(
        chosen, self.Parent(), self.Position(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (player) {
        // Forward equal to the point's forward: the same world rotation.
        player->SetRotation(self.Rotation());
    }
    // Raised last, so that listeners find the character already placed and turned.
    InGameEvents::Trigger(GameEventType::PlayerSpawned);
    return player;
}

} // namespace encore
