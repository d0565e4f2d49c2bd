#include "game/flow/GameManager.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Localization.h"
#include "engine/scene/BuildInfo.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/devmenu/DebugMenuController.h"
#include "game/flow/CourseBuilderOverride.h"
#include "game/flow/LoadingWindow.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h" // LevelGenerator.h reads Ref<LevelSegment> inline

#include <string>

namespace encore {

namespace {

// The player record of the process (a default one when no save manager exists, so the flow
// still runs; nothing is then stored).
SaveData& Record() {
    if (SaveDataManager* manager = SaveDataManager::Instance()) return manager->Data();
    // Static, so the returned reference stays valid and changes to it, such as a raised clear
    // count, last until the process ends.
    static SaveData fallback;
    return fallback;
}

// Release builds always report; debug builds only with the developer menu's switch on.
bool ShouldSendAnalytics() { return !BuildInfo::IsDebugBuild() || DebugMenuController::SendAnalyticsEvent; }

// The level being played, as analytics counts it: "1" for the first.
std::string LevelNumber() { return std::to_string(Record().LevelNumber()); }

} // namespace

void GameManager::Register(DataRegistry& registry) {
    registry.Component<GameManager>("GameManager").Field("_levelGenerator", &GameManager::_levelGenerator);
}

void GameManager::OnCreate() {
    InGameEvents::Subscribe(this);
    _rewardedVideoListener = Runtime::Get().GetService<Advertising>().AddRewardedVideoListener(&GameManager::OnRewardedVideoLoaded);
    const auto tutorialCount = GameSetting::Level().TutorialLevels().size();
    // With 3 tutorial levels, clear counts 0, 1 and 2 play a tutorial and 3 plays a random course;
    // a negative count plays a random one too.
    _isTutorialLevel = Record().ClearCount >= 0 && static_cast<std::size_t>(Record().ClearCount) < tutorialCount;
}

void GameManager::OnStart() {
    SaveData& record = Record();
    if (record.ShouldTrackLevelStart) {
        // Lowered even when nothing is sent. GameOver leaves it down, so a retry after a death
        // reports no second start; LevelClear raises it again.
        record.ShouldTrackLevelStart = false;
        if (ShouldSendAnalytics()) Runtime::Get().GetService<Analytics>().GameStarted(LevelNumber());
    }
    // Generation may finish after this manager is gone; the reference then yields nothing and the
    // completion does nothing.
    Ref<GameManager> self(this);
    auto onGenerated = [self] {
        if (GameManager* manager = self.Get()) manager->OnLevelGenerated();
    };
    // A replacement service with an empty builder counts as none, and the scene's own generator is
    // used.
    if (const auto* replacement = Runtime::Get().FindService<CourseBuilderOverride>(); replacement && replacement->Builder()) {
        replacement->Builder()(_isTutorialLevel, onGenerated);
        return;
    }
    if (LevelGenerator* generator = _levelGenerator.Get()) {
        if (_isTutorialLevel)
            generator->GenerateTutorial(onGenerated);
        else
            generator->GenerateRandom(onGenerated);
    }
}

void GameManager::OnDestroy() {
    InGameEvents::Dispose(this);
    if (_rewardedVideoListener != 0) {
        // A missing service is accepted here, unlike in OnCreate, so teardown does not depend on
        // it still being there.
        if (auto* ads = Runtime::Get().FindService<Advertising>()) ads->RemoveRewardedVideoListener(_rewardedVideoListener);
        _rewardedVideoListener = 0;
    }
}

void GameManager::OnLevelGenerated() {
    InGameEvents::Trigger(GameEventType::StageLoaded);
    // The pools' instances (fans, fragments) and the course's switched-off pieces (the onlookers'
    // throws) come into the world during the run: their room is made now, while the level is
    // built, not in a running frame. The stage-loaded handlers have put the player in by now, so
    // the player's bodies do not take the room made for them.
    if (auto* world = Runtime::Get().FindService<PhysicsWorld>()) world->ReserveForDormant();
    // The counters, pop-ups and banners of the run find their glyphs ready: none is drawn into
    // the atlas in a running frame.
    if (auto* ui = Runtime::Get().FindService<UiSystem>(); ui && ui->Font()) {
        ui->PrepareLanguageGlyphs(Runtime::Get().GetService<Localization>());
    }
    ComponentExtensions::ExecWithDelay(*this, 0.5f, [] {
        if (LoadingWindow* loading = LoadingWindow::Instance()) loading->Hide(0.3f);
    });
}

void GameManager::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::PlayerSpawned:
        _playerSpawned = true;
        break;
    case GameEventType::LevelStart:
        _levelStarted = true;
        break;
    case GameEventType::PlayerDeath:
        GameOver();
        break;
    case GameEventType::LandedAudienceSeatsGround:
    case GameEventType::ReachStage:
        LevelClear();
        break;
    default:
        break;
    }
}

void GameManager::OnTriggerEvent(SystemEventType eventType) {
    if (eventType == SystemEventType::RuntimeDebugEnabled) s_isRuntimeDebugEnabled = true;
}

void GameManager::GameOver() {
    if (ShouldSendAnalytics()) Runtime::Get().GetService<Analytics>().GameFinished(false, 0, LevelNumber());
}

void GameManager::LevelClear() {
    // Reported before the record changes: LevelNumber() reads the same record, and the report must
    // name the level just played.
    if (ShouldSendAnalytics()) Runtime::Get().GetService<Analytics>().GameFinished(true, 0, LevelNumber());
    SaveData& record = Record();
    record.IncrementClearCount();
    record.ShouldTrackLevelStart = true;
}

void GameManager::OnRewardedVideoLoaded(bool isRVAvailable) {
    InGameEvents::Trigger(isRVAvailable ? AdsEventType::RewardedAdAvailable : AdsEventType::RewardedAdUnavailable);
}

} // namespace encore
