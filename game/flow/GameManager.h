// The spine of a run in the main scene: decides whether the level is a tutorial, reports level
// start and end to analytics, asks the level generator for the course, raises StageLoaded, and
// records a clear in the saved record. The windows read the run's progress through IRunProgress.
// Exactly one GameManager lives in "Main"; the run's flags are its own and go with the scene.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/AdsEventType.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/SystemEventType.h"
#include "game/ui/IRunProgress.h"

namespace encore {

class DataRegistry;
class LevelGenerator;

class GameManager final : public Component,
                          public IRunProgress,
                          public IEventSubscribable<GameEventType>,
                          public IEventSubscribable<SystemEventType> {
public:
    /// The level being built is a tutorial level (decided on creation).
    bool IsTutorialLevel() const { return _isTutorialLevel; }
    /// The character has been spawned in this scene.
    bool PlayerSpawned() const { return _playerSpawned; }
    /// The run has started with the first press.
    bool LevelStarted() const { return _levelStarted; }
    /// The hidden developer access was unlocked in this process; never reset.
    static bool IsRuntimeDebugEnabled() { return s_isRuntimeDebugEnabled; }

    /// The advertising service's report (the main scene's manager listens to it): raises RewardedAdAvailable or RewardedAdUnavailable.
    static void OnRewardedVideoLoaded(bool isRVAvailable);

    bool AwaitsFirstPress() const override { return _playerSpawned && !_levelStarted; }
    bool DeveloperAccessUnlocked() const override { return s_isRuntimeDebugEnabled; }

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(SystemEventType eventType) override;

    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    /// The level generator's completion action.
    void OnLevelGenerated();
    void GameOver();
    void LevelClear();

    /// The scene's level generator, set in the editor.
    Ref<LevelGenerator> _levelGenerator;
    /// The advertising service's listener id (0: none).
    int _rewardedVideoListener = 0;

    bool _isTutorialLevel = false;
    bool _playerSpawned = false;
    bool _levelStarted = false;
    /// Kept for the whole process: the unlock holds in every later main scene.
    static inline bool s_isRuntimeDebugEnabled = false;
};

} // namespace encore
