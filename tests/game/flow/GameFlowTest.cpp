// The game flow from launch to level clear or failure and the reload: analytics calls, the
// tutorial decision, the saved record's clear count and save moments, the static flags and the
// loading overlay's timing. Scenes come from small fixture files laid over the shipped assets;
// the course is built by a test builder that finishes within the call like the real generator.
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AnalyticsRecording.h"
#include "engine/platform/HapticsRecording.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/platform/Localization.h"
#include "engine/scene/BuildInfo.h"
#include "engine/scene/Time.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiData.h"
#include "game/config/ConfigData.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/device/Vibration.h"
#include "game/devmenu/DebugMenuController.h"
#include "game/flow/CourseBuilderOverride.h"
#include "game/flow/GameManager.h"
#include "game/flow/LaunchWindowHandler.h"
#include "game/flow/LoadingWindow.h"
#include "game/flow/RegisterFlowComponents.h"
#include "game/input/RegisterInputComponents.h"
#include "game/level/RegisterLevelComponents.h"
#include "game/ui/MainSceneReload.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace encore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Kind = AnalyticsEvent::Kind;


// The launch scene: the process-wide singletons, the loading overlay and the launch handler.
std::string LaunchScene() { return test::ReadFixtureText("flow/LaunchScene.json"); }
constexpr const char* kMainScene = R"({"nodes": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})";

// One process run: a runtime, the data layer over the fixture scenes, a memory save store and
// recording analytics.
struct Flow {
    Flow() {
        BuildInfo::OverrideDebugBuild(false);
        DebugMenuController::SendAnalyticsEvent = false;
        overlay = fs::temp_directory_path() / ("encore-flow-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(overlay);
        fs::create_directories(overlay / "scenes");
        fs::create_directories(overlay / "settings");
        std::ofstream(overlay / "scenes" / "Launch.json") << LaunchScene();
        std::ofstream(overlay / "scenes" / "Main.json") << kMainScene;

        RegisterConfigData(registry);
        RegisterUiData(registry);
        // Sprite names in the settings are the validate command's business, not the flow's.
        registry.SetAssetResolver("sprite", [](std::string_view) { return true; });
        RegisterInputComponents(registry);
        RegisterFlowComponents(registry);

        store = &test::InstallRecording<KeyValueStoreRecording>(t.runtime.GetService<KeyValueStore>());
        t.runtime.GetService<Localization>().Load(test::ShippedAssets() / "localization");
        analytics = &test::InstallRecording<AnalyticsRecording>(t.runtime.GetService<Analytics>());

        t.runtime.GetService<CourseBuilderOverride>().Use([this](bool tutorial, std::function<void()> onGenerated) {
            courses.push_back(tutorial);
            if (onGenerated) onGenerated();
        });
        previousObserver = InGameEvents::SetObserver([this](std::string_view channel, std::string_view event, std::int32_t) {
            events.push_back(std::string(channel) + "." + std::string(event));
        });
    }
    ~Flow() {
        InGameEvents::SetObserver(std::move(previousObserver));
        GameSetting::Unload();
        BuildInfo::OverrideDebugBuild(false);
        DebugMenuController::SendAnalyticsEvent = false;
        fs::remove_all(overlay);
    }

    /// Stores a record before the launch (a returning player).
    void StoreRecord(const SaveData& record) { store->records["SaveData"] = record.ToJson(); }
    /// Turns the creative build switch on for this test's settings.
    void UseCreativeSettings() {
        std::ifstream in(test::ShippedAssets() / "settings" / "GeneralSetting.json");
        json general = json::parse(in);
        general["_isCreative"] = true;
        std::ofstream(overlay / "settings" / "GeneralSetting.json") << general.dump();
    }

    /// Loads the settings, then the launch scene, and runs frames until the main scene's course
    /// is built (StageLoaded).
    void Launch() {
        t.runtime.GetService<DataService>().Configure(registry, AssetFolders(test::ShippedAssets(), overlay));
        GameSetting::UseStore(&registry, &t.runtime.GetService<DataService>().Settings());
        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        ASSERT_TRUE(faults.empty()) << faults.front();
        ASSERT_TRUE(t.runtime.LoadSceneNow("Launch"));
        RunUntilStageLoaded();
    }
    void RunUntilStageLoaded() {
        const std::size_t before = Count("GameEventType.StageLoaded");
        for (int i = 0; i < 120 && Count("GameEventType.StageLoaded") == before; ++i) t.Frames(1);
        ASSERT_EQ(Count("GameEventType.StageLoaded"), before + 1) << "the main scene never built its course";
    }
    /// Reloads the main scene and waits for its next course.
    void Reload() {
        ReloadMainScene();
        RunUntilStageLoaded();
    }
    void Raise(GameEventType e) { InGameEvents::Trigger(e); }

    std::size_t Count(const std::string& event) const { return static_cast<std::size_t>(std::count(events.begin(), events.end(), event)); }
    SaveData& Record() { return SaveDataManager::Instance()->Data(); }
    /// The main scene's game manager (nullptr without one).
    const GameManager* Manager() const { return t.runtime.FindComponent<GameManager>(); }
    int Writes() const { return store->Count(KeyValueStoreRecording::Operation::Write, "SaveData"); }

    test::TestRuntime t;
    DataRegistry registry;
    fs::path overlay;
    KeyValueStoreRecording* store = nullptr;
    AnalyticsRecording* analytics = nullptr;
    std::vector<bool> courses; ///< one entry per course built: true for a tutorial
    std::vector<std::string> events;
    InGameEvents::Observer previousObserver;
};

AnalyticsEvent Started(const char* level) { return {Kind::GameStarted, level, false, 0, {}}; }
AnalyticsEvent Finished(bool complete, const char* level) { return {Kind::GameFinished, level, complete, 0, {}}; }

TEST(GameFlow, FirstLaunchReportsLevelOneAndBuildsTheFirstTutorial) {
    Flow f;
    f.Launch();
    EXPECT_EQ(f.analytics->events, (std::vector{Started("1")}));
    EXPECT_FALSE(f.Record().ShouldTrackLevelStart);
    ASSERT_NE(f.Manager(), nullptr);
    EXPECT_TRUE(f.Manager()->IsTutorialLevel());
    EXPECT_EQ(f.courses, (std::vector{true}));
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

// The course's switched-off bodies (an onlooker's throw) first come into the world in a running
// frame. The room made for them while the level is built must still be there then: the player,
// put in by the spawn point when the stage is loaded, must not have taken it.
TEST(GameFlow, TheCoursesSwitchedOffBodiesComeInWithoutTheHeapAfterThePlayerIsIn) {
    Flow f;
    RegisterPhysicsData(f.registry);
    RegisterLevelComponents(f.registry);
    const json body = json::array({{{"type", "RigidBody"}}, {{"type", "SphereCollider"}}});
    fs::create_directories(f.overlay / "templates");
    std::ofstream(f.overlay / "templates" / "Player.json")
        << json{{"name", "Player"}, {"components", body}}.dump();
    json scene = json::parse(kMainScene);
    scene["nodes"].push_back({{"name", "Spawn"},
                              {"components", json::array({{{"type", "PlayerSpawnPoint"},
                                                           {"_playerTemplate", "@Player"},
                                                           {"_creativePlayerTemplate", "@Player"}}})}});
    json& throws =
        scene["nodes"].emplace_back(json{{"name", "Throws"}, {"children", json::array()}})["children"];
    for (int i = 0; i < 3; ++i) {
        throws.push_back({{"name", "Throw" + std::to_string(i)},
                          {"active", false},
                          {"position", {4.0f * static_cast<float>(i + 1), 0, 0}},
                          {"components", body}});
    }
    std::ofstream(f.overlay / "scenes" / "Main.json") << scene.dump();
    f.Launch();
    Node* parent = f.t.runtime.ActiveScene().Find("Throws");
    ASSERT_NE(parent, nullptr);
    PhysicsWorld& world = f.t.runtime.GetService<PhysicsWorld>();
    ASSERT_EQ(world.BodyCount(), 1u) << "the player is in, the throws are not";

    const std::uint64_t before = test::AllocationCount();
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        parent->Child(i)->SetActive(true);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(world.BodyCount(), 4u);
}

TEST(GameFlow, FailRetryFailReportsOneStartAndTwoFailures) {
    Flow f;
    f.Launch();
    f.Raise(GameEventType::PlayerDeath);
    f.Reload();
    f.Raise(GameEventType::PlayerDeath);
    EXPECT_EQ(f.analytics->events, (std::vector{Started("1"), Finished(false, "1"), Finished(false, "1")}));
    EXPECT_EQ(f.Record().ClearCount, 0);
    EXPECT_EQ(f.courses, (std::vector{true, true}));
}

TEST(GameFlow, EitherClearingEventCountsTheLevelAndTheNextSceneReportsTheNextLevel) {
    for (GameEventType clear : {GameEventType::ReachStage, GameEventType::LandedAudienceSeatsGround}) {
        SCOPED_TRACE(std::string(ToString(clear)));
        Flow f;
        f.Launch();
        f.Raise(clear);
        EXPECT_EQ(f.Record().ClearCount, 1);
        EXPECT_TRUE(f.Record().ShouldTrackLevelStart);
        f.Reload();
        EXPECT_EQ(f.analytics->events, (std::vector{Started("1"), Finished(true, "1"), Started("2")}));
        EXPECT_FALSE(f.Record().ShouldTrackLevelStart);
    }
}

TEST(GameFlow, DebugBuildSendsAnalyticsOnlyWithTheDeveloperSwitchOn) {
    for (bool sendSwitch : {false, true}) {
        SCOPED_TRACE(sendSwitch ? "switch on" : "switch off");
        Flow f;
        BuildInfo::OverrideDebugBuild(true);
        DebugMenuController::SendAnalyticsEvent = sendSwitch;
        f.Launch();
        // The start flag is cleared at the start of the level either way...
        EXPECT_FALSE(f.Record().ShouldTrackLevelStart);
        f.Raise(GameEventType::PlayerDeath);
        f.Raise(GameEventType::ReachStage);
        // ...and set again on the clear.
        EXPECT_TRUE(f.Record().ShouldTrackLevelStart);
        EXPECT_EQ(f.Record().ClearCount, 1);
        if (sendSwitch)
            EXPECT_EQ(f.analytics->events, (std::vector{Started("1"), Finished(false, "1"), Finished(true, "1")}));
        else
            EXPECT_TRUE(f.analytics->events.empty());
    }
}

TEST(GameFlow, TutorialLevelsLastWhileTheClearCountIsBelowTheTutorialCount) {
    struct Case {
        bool creative;
        int clearCount;
        bool tutorial;
    };
    // The shipped settings hold three tutorial levels, the creative ones one.
    const Case cases[] = {{false, 0, true}, {false, 2, true}, {false, 3, false}, {false, 9, false},
                          {true, 0, true},  {true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.creative ? "creative" : "normal") << ", ClearCount " << c.clearCount);
        Flow f;
        if (c.creative) f.UseCreativeSettings();
        SaveData record;
        record.ClearCount = c.clearCount;
        record.ShouldTrackLevelStart = false;
        f.StoreRecord(record);
        f.Launch();
        ASSERT_NE(f.Manager(), nullptr);
        EXPECT_EQ(f.Manager()->IsTutorialLevel(), c.tutorial);
        EXPECT_EQ(f.courses, (std::vector{c.tutorial}));
        EXPECT_TRUE(f.analytics->events.empty()) << "a retry of a started level reports nothing";
    }
}

TEST(GameFlow, PauseQuitAndReloadEachSaveTheRecord) {
    Flow f;
    f.Launch();
    f.t.Frames(2);
    int writes = f.Writes();
    f.t.runtime.SendApplicationPause(true);
    EXPECT_EQ(f.Writes(), writes + 1);
    writes = f.Writes();
    f.t.runtime.SendApplicationQuit();
    EXPECT_EQ(f.Writes(), writes + 1);
    writes = f.Writes();
    ReloadMainScene();
    EXPECT_EQ(f.Writes(), writes + 1) << "the record is saved before the overlay rises";
}

TEST(GameFlow, FlagsFollowTheRunAndResetWithTheSceneButDeveloperAccessStays) {
    Flow f;
    f.Launch();
    ASSERT_NE(f.Manager(), nullptr);
    EXPECT_FALSE(f.Manager()->PlayerSpawned());
    EXPECT_FALSE(f.Manager()->LevelStarted());
    f.Raise(GameEventType::PlayerSpawned);
    f.Raise(GameEventType::LevelStart);
    InGameEvents::Trigger(SystemEventType::RuntimeDebugEnabled);
    EXPECT_TRUE(f.Manager()->PlayerSpawned());
    EXPECT_TRUE(f.Manager()->LevelStarted());
    EXPECT_TRUE(GameManager::IsRuntimeDebugEnabled());
    // The reload destroys the scene's manager with its flags; the new one starts with none and
    // decides the tutorial again on creation (still a tutorial level here).
    f.Reload();
    ASSERT_NE(f.Manager(), nullptr);
    EXPECT_FALSE(f.Manager()->PlayerSpawned());
    EXPECT_FALSE(f.Manager()->LevelStarted());
    EXPECT_TRUE(f.Manager()->IsTutorialLevel());
    EXPECT_TRUE(GameManager::IsRuntimeDebugEnabled());
}

TEST(GameFlow, LoadingOverlayCoversTheWholeReload) {
    Flow f;
    f.Launch();
    LoadingWindow& loading = *LoadingWindow::Instance();
    // The launch raised the overlay at once; it stays up 0.5 s after StageLoaded, then fades
    // out over 0.3 s and stops blocking.
    EXPECT_EQ(loading.Alpha(), 1.0f);
    EXPECT_TRUE(loading.IsBlockingInput());
    f.t.Seconds(0.45);
    EXPECT_EQ(loading.Alpha(), 1.0f);
    f.t.Seconds(0.2);
    EXPECT_GT(loading.Alpha(), 0.0f);
    EXPECT_LT(loading.Alpha(), 1.0f);
    f.t.Seconds(0.25);
    EXPECT_EQ(loading.Alpha(), 0.0f);
    EXPECT_FALSE(loading.IsBlockingInput());

    // Reload: input is blocked at once, the old scene stays until the overlay is fully shown
    // (0.3 s), then RestartMainScene is raised and "Main" loads afresh.
    GameManager* before = f.t.runtime.FindComponent<GameManager>();
    f.events.clear();
    ReloadMainScene();
    EXPECT_TRUE(loading.IsBlockingInput());
    f.t.Seconds(0.25);
    EXPECT_EQ(f.t.runtime.FindComponent<GameManager>(), before);
    EXPECT_EQ(f.Count("GameEventType.RestartMainScene"), 0u);
    EXPECT_LT(loading.Alpha(), 1.0f);
    f.RunUntilStageLoaded();
    EXPECT_EQ(loading.Alpha(), 1.0f);
    ASSERT_GE(f.events.size(), 2u);
    EXPECT_EQ(f.events[0], "GameEventType.RestartMainScene");
    EXPECT_EQ(f.events[1], "GameEventType.StageLoaded");
    EXPECT_NE(f.t.runtime.FindComponent<GameManager>(), nullptr);
    EXPECT_EQ(f.t.runtime.FindComponents<GameManager>().size(), 1u);
}

TEST(GameFlow, RewardedVideoReportsBecomeAdvertisingEvents) {
    Flow f;
    f.Launch();
    GameManager::OnRewardedVideoLoaded(true);
    GameManager::OnRewardedVideoLoaded(false);
    EXPECT_EQ(f.Count("AdsEventType.RewardedAdAvailable"), 1u);
    EXPECT_EQ(f.Count("AdsEventType.RewardedAdUnavailable"), 1u);
}

TEST(GameFlow, LaunchAppliesTheStoredHapticsSwitch) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "haptics on" : "haptics off");
        Flow f;
        HapticsRecording& haptics = test::InstallRecording<HapticsRecording>(f.t.runtime.GetService<Haptics>());
        SaveData record;
        record.HapticEnabled = enabled;
        f.StoreRecord(record);
        f.Launch();
        EXPECT_EQ(Vibration::HapticsActive(), enabled);
        Vibration::Play(HapticFeedback::Success);
        EXPECT_EQ(haptics.played.size(), enabled ? 1u : 0u);
    }
}

TEST(GameFlow, LaunchWindowHandlerHandsOverThroughAReload) {
    Flow f;
    f.Launch();
    const int writes = f.Writes();
    // A launch window placed in the main scene: its first frame reloads "Main" under the overlay.
    Node& node = f.t.scene().CreateNode("LaunchWindow");
    node.AddComponent<LaunchWindowHandler>();
    f.RunUntilStageLoaded();
    EXPECT_EQ(f.Writes(), writes + 1);
    EXPECT_EQ(f.Count("GameEventType.RestartMainScene"), 1u);
}

TEST(GameFlow, LoadingTextPulsesWhileShownAndSettlesWhenHidden) {
    Flow f;
    f.Launch();
    LoadingWindow& loading = *LoadingWindow::Instance();
    TextLabel* text = f.t.runtime.FindComponent<TextLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Loading"); // the English term
    // Within the first 0.4 s the text's alpha falls towards 0.5, then rises back (yoyo).
    f.t.Seconds(0.2);
    EXPECT_LT(text->Alpha(), 1.0f);
    EXPECT_GT(text->Alpha(), 0.5f);
    f.t.Seconds(0.2);
    EXPECT_NEAR(text->Alpha(), 0.5f, 0.02f);
    f.t.Seconds(0.2);
    EXPECT_GT(text->Alpha(), 0.55f);
    // Hidden (0.5 s + 0.3 s after StageLoaded): the pulse stops with the text fully opaque.
    f.t.Seconds(0.5);
    EXPECT_EQ(loading.Alpha(), 0.0f);
    EXPECT_EQ(text->Alpha(), 1.0f);
    f.t.Seconds(0.3);
    EXPECT_EQ(text->Alpha(), 1.0f);

    // A show of 0 s is complete at once; a new fade replaces one in progress, whose callback
    // then never runs.
    int shown = 0, hidden = 0;
    loading.Show(0.0f, [&] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loading.Alpha(), 1.0f);
    loading.Hide(0.3f, [&] { ++hidden; });
    f.t.Seconds(0.1);
    loading.Show(0.3f, [&] { ++shown; });
    f.t.Seconds(0.5);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(loading.Alpha(), 1.0f);
    EXPECT_TRUE(loading.IsBlockingInput());
}

TEST(GameFlow, AReloadAskedJustBeforeTheOverlayHidesStillCompletes) {
    // The overlay hides 0.5 s after StageLoaded; reloads asked around that moment (the hide
    // landing during the reload's 0.3 s show) must each still load the main scene.
    for (const double wait : {0.3, 0.45, 0.5, 0.55}) {
        SCOPED_TRACE(wait);
        Flow f;
        f.Launch();
        f.t.Seconds(wait);
        f.events.clear();
        ReloadMainScene();
        f.RunUntilStageLoaded();
        EXPECT_EQ(f.Count("GameEventType.RestartMainScene"), 1u);
    }
}

TEST(GameFlow, ASecondReloadDuringTheFadeLoadsTheMainSceneOnce) {
    Flow f;
    f.Launch();
    f.events.clear();
    // Two presses of a continue button within the 0.3 s fade.
    ReloadMainScene();
    f.t.Seconds(0.1);
    ReloadMainScene();
    f.RunUntilStageLoaded();
    f.t.Seconds(1.0);
    EXPECT_EQ(f.Count("GameEventType.RestartMainScene"), 1u);
    EXPECT_EQ(f.Count("GameEventType.StageLoaded"), 1u);
    EXPECT_EQ(f.courses.size(), 2u);
}

} // namespace
} // namespace encore
