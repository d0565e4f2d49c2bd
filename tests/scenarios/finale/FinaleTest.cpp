// The finale, headless: the small generated course ends in the shipped end area (goal line, bonus
// panels, stage and seats). One run reaches the goal as a Rockstar and walks onto the stage, one
// as Known dives off the third panel into the seats; each checks the events, their timing in game
// time, the multiplier and the coins paid into the save record.
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterPopularity.h"
#include "game/config/SaveDataManager.h"
#include "game/finale/BonusPanel.h"
#include "game/finale/CharacterMoveDiveEndGame.h"
#include "game/ui/ResultWindowHandler.h"
#include "tests/scenarios/run_to_goal/RunCourse.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace encore::test {
namespace {

using scenario::kCoinsPerSegment;
using scenario::kSegmentCount;

/// Coins in the save record before the run.
constexpr int kStoredBefore = 100;

struct Ending {
    const char* name;
    PopularityPhase phase;     ///< forced just before the goal line
    bool dragLeft;             ///< drag into the coin lane (else hold the centre: no coins)
    std::vector<const char*> order; ///< events after PlayerReachGoal, first occurrences in order
    int multiplier;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

struct Stamp {
    std::string event;
    double time; ///< game seconds
};

class FinaleTest : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override {
        previousObserver = InGameEvents::SetObserver([this](std::string_view channel, std::string_view event, std::int32_t) {
            if (channel == "GameEventType") stamps.push_back({std::string(event), t.runtime.gameTime});
        });
    }
    void TearDown() override { InGameEvents::SetObserver(std::move(previousObserver)); }

    int Count(std::string_view event) const {
        return static_cast<int>(std::count_if(stamps.begin(), stamps.end(), [&](const Stamp& s) { return s.event == event; }));
    }
    /// Index of the first `event` at or after `from` (stamps.size() when none).
    std::size_t First(std::string_view event, std::size_t from = 0) const {
        for (std::size_t i = from; i < stamps.size(); ++i) {
            if (stamps[i].event == event) return i;
        }
        return stamps.size();
    }
    double TimeOf(std::string_view event) const {
        const std::size_t i = First(event);
        return i < stamps.size() ? stamps[i].time : -1.0;
    }

    /// Sets the popularity through the character's own operations so that its phase is `phase`.
    static void ForcePhase(CharacterPopularity& popularity, PopularityPhase phase) {
        const int max = CharacterPopularity::StackValueMax();
        const float ratios[] = {0.0f, 0.3f, 0.6f, 0.85f, 1.0f};
        const int target = static_cast<int>(std::ceil(ratios[static_cast<int>(phase)] * static_cast<float>(max)));
        const int current = CharacterPopularity::CurrentPopularityValue;
        if (target > current) popularity.Gain(target - current);
        if (target < current) popularity.Lose(current - target);
    }

    TestRuntime t;
    std::vector<Stamp> stamps;
    InGameEvents::Observer previousObserver;
};

TEST_P(FinaleTest, RunsThroughTheEndAreaToTheEnding) {
    const Ending& ending = GetParam();
    scenario::RunCourse course(t.runtime, "@LevelEndArea");
    ASSERT_TRUE(course.Faults().empty()) << course.Faults().front();
    t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
    SaveDataManager& saves = t.scene().CreateNode("Saves").AddComponent<SaveDataManager>();
    saves.Data().StoredCoin = kStoredBefore;
    Node& window = t.scene().CreateNode("ResultWindow");
    window.SetTag(std::string(TagName::ResultWindow));
    ResultWindowHandler& result = window.AddComponent<ResultWindowHandler>();
    t.logs.clear(); // the save manager's own load notes

    Node* character = course.Build();
    ASSERT_NE(character, nullptr);
    for (const std::string& line : t.logs) ADD_FAILURE() << "while building: " << line;
    CharacterCore* core = character->GetComponent<CharacterCore>();
    CharacterPopularity* popularity = character->GetComponent<CharacterPopularity>();
    CharacterMoveDiveEndGame* dive = character->GetComponent<CharacterMoveDiveEndGame>();
    ASSERT_NE(core, nullptr);
    ASSERT_NE(popularity, nullptr);
    ASSERT_NE(dive, nullptr);
    Node* goalLine = t.runtime.FindWithTag(TagName::GoalLine);
    ASSERT_NE(goalLine, nullptr) << "the end area brings the finale's goal line";

    t.Frames(2);
    scenario::PressStartAndDragLeft(t, ending.dragLeft ? 2.0f : 0.0f);

    // Run with the finger held; past the last mud, a few units before the goal line, the phase
    // is set.
    bool forced = false;
    for (int frame = 0; frame < 60 * 40 && !core->IsReachedGoal() && Count("PlayerDeath") == 0; ++frame) {
        const Vec3 d = goalLine->Position() - character->Position();
        if (!forced && std::sqrt(d.x * d.x + d.z * d.z) < 5.0f) {
            ForcePhase(*popularity, ending.phase);
            forced = true;
        }
        t.Frames(1);
    }
    ASSERT_TRUE(forced) << "the runner never came near the goal line";
    ASSERT_TRUE(core->IsReachedGoal()) << "at " << character->Position().x << " " << character->Position().z;
    ASSERT_EQ(CharacterPopularity::CurrentPopularityPhase, ending.phase);
    const int coins = Count("CoinPicked");
    EXPECT_EQ(coins, ending.dragLeft ? kSegmentCount * kCoinsPerSegment : 0);

    // The finale plays out by itself (the finger stays down, centred on the runway).
    for (int frame = 0; frame < 60 * 30 && Count("NeedsShowResult") == 0; ++frame) t.Frames(1);
    t.Seconds(1.0);

    // Order: the goal, then this ending's events, each once after the other.
    const std::size_t goal = First("PlayerReachGoal");
    ASSERT_LT(goal, stamps.size());
    EXPECT_EQ(Count("PlayerReachGoal"), 1);
    std::size_t at = goal;
    for (const char* event : ending.order) {
        const std::size_t next = First(event, at + 1);
        ASSERT_LT(next, stamps.size()) << event << " never came after " << stamps[at].event;
        at = next;
    }
    EXPECT_EQ(Count("NeedsShowResult"), 1);
    EXPECT_EQ(Count("PlayerDeath"), 0);
    EXPECT_EQ(Count("ReachStage"), ending.phase == PopularityPhase::Rockstar ? 1 : 0);
    EXPECT_EQ(Count("LandedAudienceSeatsGround"), ending.phase == PopularityPhase::Rockstar ? 0 : 1);

    // Timing, in game seconds: the runway takes a few seconds, the result follows the ending's
    // delay.
    const double reachGoal = TimeOf("PlayerReachGoal");
    const double showResult = TimeOf("NeedsShowResult");
    EXPECT_GT(showResult - reachGoal, 1.0);
    EXPECT_LT(showResult - reachGoal, 20.0);
    if (ending.phase == PopularityPhase::Rockstar) {
        const double walk = TimeOf("ReachStageFinishPos") - TimeOf("ReachStage");
        EXPECT_NEAR(walk, CharacterMoveDiveEndGame::kStageWalkSeconds, 0.1);
        EXPECT_NEAR(showResult - TimeOf("ReachStageFinishPos"), CharacterMoveDiveEndGame::kStageResultDelay, 0.1);
        const Node* finish = t.runtime.FindWithTag(TagName::StageFinishPos);
        ASSERT_NE(finish, nullptr);
        EXPECT_NEAR(character->Position().x, finish->Position().x, 0.05f);
        EXPECT_NEAR(character->Position().z, finish->Position().z, 0.05f);
    } else {
        EXPECT_LT(TimeOf("ReachDivePos"), TimeOf("LandedAudienceSeatsGround"));
        EXPECT_NEAR(showResult - TimeOf("LandedAudienceSeatsGround"), CharacterMoveDiveEndGame::kSeatsResultDelay, 0.1);
        float runwayTop = -1e9f;
        for (const BonusPanel* panel : t.runtime.FindComponents<BonusPanel>()) runwayTop = std::max(runwayTop, panel->GetNode().Position().y);
        EXPECT_LT(character->Position().y, runwayTop - 2.0f) << "the runner ends down in the seats, below the runway";
    }

    // Only the panel that set the multiplier is lit, and its plate glows.
    int lit = 0;
    for (const BonusPanel* panel : t.runtime.FindComponents<BonusPanel>(true)) {
        const MeshRenderer* plate = panel->GetNode().Find("Plate")->GetComponent<MeshRenderer>();
        const bool glows = plate->SharedMaterial()->GetColor("_EmissionColor") != colors::kBlack;
        EXPECT_EQ(panel->IsLit(), panel->CoinMultiplier() == ending.multiplier) << "x" << panel->CoinMultiplier();
        EXPECT_EQ(glows, panel->IsLit()) << "x" << panel->CoinMultiplier();
        lit += panel->IsLit() ? 1 : 0;
    }
    EXPECT_EQ(lit, 1);

    // The payout: max(coins, 1) x the last panel's multiplier, paid once.
    EXPECT_EQ(dive->TotalCoinMultiplier(), ending.multiplier);
    EXPECT_EQ(result.CoinMultiplierInEndGame(), ending.multiplier);
    EXPECT_EQ(saves.Data().StoredCoin, kStoredBefore + std::max(coins, 1) * ending.multiplier);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FinaleTest,
    ::testing::Values(Ending{"RockstarOnStage", PopularityPhase::Rockstar, false,
                             {"ReachStage", "ReachStageFinishPos", "NeedsShowResult"}, 5},
                      Ending{"KnownInTheSeats", PopularityPhase::Known, true,
                             {"ReachDivePos", "LandedAudienceSeatsGround", "NeedsShowResult"}, 3}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace
} // namespace encore::test
