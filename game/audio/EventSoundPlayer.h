// Voices the events of a run: doors, bumps, popularity phases, the goal line, the dive, the
// landing, the stage and a death each play their effect when the bus raises them. Lives in
// the launch scene and survives loads; it also pauses the sound with the application.
#pragma once

#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/SingletonComponent.h"

#include <optional>

namespace encore {

class DataRegistry;
enum class SoundEffect;

class EventSoundPlayer final : public SingletonComponent<EventSoundPlayer>, public IEventSubscribable<GameEventType> {
public:
    void OnTriggerEvent(GameEventType eventType) override;
    /// The effect an event plays; none for events without a sound of their own (coins and
    /// diamonds play theirs where they are picked, as each has its own). Phase changes sound only
    /// while a run is on, not when the character is placed at the start.
    static std::optional<SoundEffect> EffectOf(GameEventType eventType, bool runStarted);

    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool _runStarted = false;
};

} // namespace encore
