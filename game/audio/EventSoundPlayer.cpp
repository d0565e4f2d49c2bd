/*
 * Turns game events into sound effects. The component subscribes to the event bus when created and
 * leaves it when destroyed; in between, each event first updates the flag for a run in progress,
 * then EffectOf picks the effect, if there is one, and GameSounds plays it.
 */
#include "game/audio/EventSoundPlayer.h"

#include "engine/data/DataRegistry.h"
#include "game/audio/GameSounds.h"
#include "game/audio/SoundEffect.h"
#include "game/core/InGameEvents.h"

namespace encore {

void EventSoundPlayer::Register(DataRegistry& registry) { registry.Component<EventSoundPlayer>("EventSoundPlayer"); }

void EventSoundPlayer::OnCreate() {
    SingletonComponent::OnCreate();
    // The base call can leave this component destroyed, and such an instance must not join the
    // bus, or events would reach it as well.
    if (IsDestroyed()) return;
    InGameEvents::Subscribe(this);
}

void EventSoundPlayer::OnDestroy() {
    // Leaves the bus before the base class tears down its part.
    InGameEvents::Dispose(this);
    SingletonComponent::OnDestroy();
}

void EventSoundPlayer::OnApplicationPause(bool paused) { GameSounds::SetPaused(paused); }

std::optional<SoundEffect> EventSoundPlayer::EffectOf(GameEventType eventType, bool runStarted) {
    switch (eventType) {
    case GameEventType::EnteredGoodDoor: return SoundEffect::DoorGood;
    case GameEventType::EnteredBadDoor: return SoundEffect::DoorBad;
    case GameEventType::CollidedEnemy: return SoundEffect::RivalBump;
    case GameEventType::CollidedSupporter: return SoundEffect::SupporterBump;
    // The flag decides here: the same phase-up event gives PhaseUp during a run and no effect
    // before LevelStart.
    case GameEventType::PopularityPhaseUp: return runStarted ? std::optional(SoundEffect::PhaseUp) : std::nullopt;
    case GameEventType::PopularityPhaseDown: return runStarted ? std::optional(SoundEffect::PhaseDown) : std::nullopt;
    case GameEventType::PlayerReachGoal: return SoundEffect::GoalLine;
    case GameEventType::ReachDivePos: return SoundEffect::Dive;
    case GameEventType::LandedAudienceSeatsGround: return SoundEffect::LandSeats;
    case GameEventType::ReachStage: return SoundEffect::ReachStage;
    case GameEventType::PlayerDeath: return SoundEffect::Death;
    default: return std::nullopt;
    }
}

void EventSoundPlayer::OnTriggerEvent(GameEventType eventType) {
    // Only these events change the flag. Reaching the goal or dying leaves it set, so phase
    // changes keep sounding until a stage loads or the scene restarts.
    switch (eventType) {
    case GameEventType::LevelStart: _runStarted = true; break;
    case GameEventType::StageLoaded:
    case GameEventType::RestartMainScene: _runStarted = false; break;
    default: break;
    }
    // ReachStage passes here with its own effect and then gets the cheer below, so it starts two
    // sounds.
    if (const auto effect = EffectOf(eventType, _runStarted)) GameSounds::Play(*effect);
    // The crowd cheers wherever the run ends well: in the seats or on the stage.
    if (eventType == GameEventType::LandedAudienceSeatsGround || eventType == GameEventType::ReachStage) GameSounds::Play(SoundEffect::Cheer);
}

} // namespace encore
