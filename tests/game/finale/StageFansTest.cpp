// The stage fan pool (lending, used-up colours, the random colour, taking fans back), the fan
// groups and how many of them the popularity shows.
#include "engine/anim/AnimData.h"
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "game/character/CharacterPopularity.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "game/finale/StageFan.h"
#include "game/finale/StageFanGroup.h"
#include "game/finale/StageFanPool.h"
#include "game/finale/StageFansManager.h"
#include "tests/game/character/CharacterFixture.h"
#include "tests/support/ShippedAssets.h"

#include <fstream>

namespace encore::test {
namespace {

using nlohmann::json;

// Builds pools and groups from templates written into the overlay folder. The order matters: SetUp
// writes the group files, MakePool configures the data service, and only then can MakeGroup
// instantiate a group.
class StageFansTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadFinaleTypes();
        std::filesystem::create_directories(overlay / "templates" / "test");
        Write("TestFan", {{"name", "TestFan"}, {"components", json::array({{{"type", "StageFan"}}})}});
        WriteGroup("GroupFiveGreen", 5, false, PopularityPhase::Known, false);
        WriteGroup("GroupTwoDefault", 2, false, PopularityPhase::Unknown, true);
        WriteGroup("GroupTwoPlain", 2, false, PopularityPhase::Unknown, false);
    }

    void Write(const std::string& name, const json& root) {
        std::ofstream(overlay / "templates" / "test" / (name + ".json")) << root.dump(1);
    }

    /// A pool with `counts` fans per colour (orange first).
    StageFanPool& MakePool(const std::array<int, 5>& counts) {
        // The order matches both the counts array and the numeric values of PopularityPhase, so
        // index 0 is Unknown (orange) and index 2 is Known (green).
        static const char* colours[] = {"Orange", "Yellow", "Green", "Blue", "Purple"};
        json pool = {{"type", "StageFanPool"}};
        json children = json::array();
        for (int i = 0; i < 5; ++i) {
            std::string c = colours[i];
            std::string lower = c;
            // The field names need the colour in both spellings. For orange the loop writes
            // _orangePoolCount and _orangeFanPool, but _usingOrangeFans, and points them at the
            // children FreeOrange and LentOrange.
            lower[0] = static_cast<char>(std::tolower(lower[0]));
            pool["_" + lower + "PoolCount"] = counts[static_cast<std::size_t>(i)];
            pool["_" + lower + "FanPool"] = "Free" + c;
            pool["_using" + c + "Fans"] = "Lent" + c;
            pool["_" + lower + "FanTemplate"] = "@TestFan";
            // The free parent is switched off, so a fan waiting under it stays out of sight even
            // though its own active flag is on. The lent parent is left on.
            children.push_back({{"name", "Free" + c}, {"active", false}});
            children.push_back({{"name", "Lent" + c}});
        }
        Write("TestPool", {{"name", "TestPool"}, {"components", json::array({pool})}, {"children", children}});
        DataService& data = t.runtime.GetService<DataService>();
        data.Configure(registry, AssetFolders(test::ShippedAssets(), overlay));
        Node* node = data.Templates().Instantiate("TestPool");
        EXPECT_NE(node, nullptr);
        StageFanPool* p = node->GetComponent<StageFanPool>();
        bool completed = false;
        // The callback writes to a local variable through a reference, so it has to run before
        // this method returns. The check below holds Generate to that.
        p->Generate([&completed] { completed = true; });
        EXPECT_TRUE(completed);
        return *p;
    }

    /// Writes a group of `places` places, a row along x facing +z (before the pool is made).
    void WriteGroup(const std::string& name, int places, bool random, PopularityPhase phase, bool isDefault) {
        json positions = json::array();
        // Place i stands at (i, 0, 20) and the finish point at the origin, so from the places the
        // finish lies towards -z.
        for (int i = 0; i < places; ++i) positions.push_back({{"name", "P" + std::to_string(i)}, {"position", {i * 1.0, 0, 20}}});
        Write(name, {{"name", name},
                     {"components", json::array({{{"type", "StageFanGroup"}, {"_isDefaultGroup", isDefault},
                                                  {"_isRandomPhase", random}, {"_fanPhase", static_cast<int>(phase)},
                                                  {"_fanPositions", "Places"}, {"_stageFinishPos", "Finish"},
                                                  {"_groundCollider", "Ground"}}})},
                     {"children", json::array({{{"name", "Places"}, {"children", positions}},
                                               {{"name", "Finish"}, {"position", {0, 0, 0}}},
                                               {{"name", "Ground"}}})}});
    }

    StageFanGroup& MakeGroup(const std::string& name) {
        // Relies on MakePool having configured the data service earlier in the test.
        Node* node = t.runtime.GetService<DataService>().Templates().Instantiate(name);
        EXPECT_NE(node, nullptr);
        return *node->GetComponent<StageFanGroup>();
    }

};

TEST_F(StageFansTest, GenerateFillsEachColourAndAUsedUpColourGivesNone) {
    StageFanPool& pool = MakePool({2, 1, 0, 3, 1});
    EXPECT_EQ(StageFanPool::Instance(), &pool);
    const std::array<int, 5> counts{2, 1, 0, 3, 1};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(pool.FreeCount(static_cast<PopularityPhase>(p)), counts[static_cast<std::size_t>(p)]);

    Node* a = pool.GetByPhase(PopularityPhase::Unknown);
    Node* b = pool.GetByPhase(PopularityPhase::Unknown);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.GetByPhase(PopularityPhase::Unknown), nullptr) << "orange is used up";
    EXPECT_EQ(pool.GetByPhase(PopularityPhase::Known), nullptr) << "no green fans at all";
    // 7 is outside the five colours. The pool must answer with null, just as it does for a colour
    // that has run out.
    EXPECT_EQ(pool.GetByPhase(static_cast<PopularityPhase>(7)), nullptr);
    EXPECT_EQ(pool.LentCount(PopularityPhase::Unknown), 2);

    // Taking back: every lent fan returns active, at local position zero.
    a->SetPosition(Vec3{5.0f, 1.0f, 2.0f});
    a->SetActive(false);
    InGameEvents::Trigger(GameEventType::RestartMainScene);
    EXPECT_EQ(pool.FreeCount(PopularityPhase::Unknown), 2);
    EXPECT_EQ(pool.LentCount(PopularityPhase::Unknown), 0);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->LocalPosition(), Vec3(0.0f));
}

TEST_F(StageFansTest, RandomDrawOnAnEmptyColourGivesNoneWhileOthersHaveFans) {
    StageFanPool& pool = MakePool({0, 5, 5, 5, 5});
    bool sawEmpty = false;
    bool sawFan = false;
    // Tries up to 59 seeds and stops as soon as both outcomes, an empty draw and a fan, have been
    // seen.
    for (std::uint64_t seed = 1; seed < 60 && !(sawEmpty && sawFan); ++seed) {
        Random::Seed(seed);
        // Predicts the pool's choice: the same seed is set again before GetRandom, so its draw
        // repeats this one. This holds only while GetRandom makes the same Range(0, 5) call as its
        // first use of the generator.
        const int drawn = Random::Range(0, 5);
        const int freeBefore = pool.FreeCount(static_cast<PopularityPhase>(drawn));
        Random::Seed(seed);
        Node* fan = pool.GetRandom();
        // Only a draw of 0, the empty orange, may give null. The pool must not fall back to
        // another colour, although the other four have fans.
        EXPECT_EQ(fan == nullptr, freeBefore == 0) << "seed " << seed;
        if (fan) {
            EXPECT_EQ(pool.LentCount(static_cast<PopularityPhase>(drawn)), 1);
            // Takes the fan back, so the next seed again starts with full colours and a lent count
            // of 1 stays the right expectation.
            InGameEvents::Trigger(GameEventType::RestartMainScene);
        }
        (fan ? sawFan : sawEmpty) = true;
    }
    EXPECT_TRUE(sawEmpty);
    EXPECT_TRUE(sawFan);
}

TEST_F(StageFansTest, GroupFillsItsFirstPlacesHiddenAndFacingBack) {
    MakePool({0, 0, 3, 0, 0});
    StageFanGroup& group = MakeGroup("GroupFiveGreen");
    // The group draws its fans from the pool on this event, so both must exist before it is
    // raised.
    InGameEvents::Trigger(GameEventType::StageLoaded);
    ASSERT_EQ(group.Fans().size(), 3u) << "three green fans for five places";
    for (std::size_t i = 0; i < 3; ++i) {
        Node& fan = group.Fans()[i]->GetNode();
        EXPECT_FALSE(fan.ActiveSelf());
        EXPECT_NEAR(fan.Position().x, static_cast<float>(i), 1e-4f);
        // The places look along +z and the fans must look exactly the opposite way, whatever their
        // x.
        EXPECT_NEAR(fan.Forward().z, -1.0f, 1e-4f);
    }
    EXPECT_FALSE(group.GetNode().Find("Ground")->ActiveSelf());
    group.ActivateFans();
    EXPECT_TRUE(group.GetNode().Find("Ground")->ActiveSelf());
    for (const Ref<StageFan>& fan : group.Fans()) EXPECT_TRUE(fan->GetNode().ActiveSelf());

    // On the stage's finish the fans turn to the finish point (at the origin, behind them).
    for (const Ref<StageFan>& fan : group.Fans()) fan->GetNode().SetRotation(math::kIdentity);
    InGameEvents::Trigger(GameEventType::ReachStageFinishPos);
    // Only the first fan is checked, since it stands at x = 0 and looks straight down -z at the
    // finish. The fan at x = 1 would aim slightly sideways, with a z of about -0.9988, outside the
    // tolerance.
    Node& first = group.Fans()[0]->GetNode();
    EXPECT_NEAR(first.Forward().z, -1.0f, 1e-4f);
}

// The two groups differ only in the default flag. Four orange fans fill both, so the other group
// stays dark because of its flag and not for want of fans.
TEST_F(StageFansTest, DefaultGroupShowsHalfASecondAfterTheGoal) {
    MakePool({4, 0, 0, 0, 0});
    StageFanGroup& shown = MakeGroup("GroupTwoDefault");
    StageFanGroup& other = MakeGroup("GroupTwoPlain");
    InGameEvents::Trigger(GameEventType::StageLoaded);
    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    // The checks at 0.4 s and 0.6 s bracket the half second delay.
    t.Seconds(0.4);
    EXPECT_FALSE(shown.Fans()[0]->GetNode().ActiveSelf());
    t.Seconds(0.2);
    EXPECT_TRUE(shown.Fans()[0]->GetNode().ActiveSelf());
    EXPECT_FALSE(other.Fans()[0]->GetNode().ActiveSelf());
}

TEST(StageFansManagerTest, GroupsShownAreTheFloorOfRatioTimesGroups) {
    struct Case {
        int value, max, groups, shown;
    };
    // 74 of 100 with 4 groups is 2.96 and shows 2, and 33 of 100 with 3 groups is 0.99 and shows
    // none. A value above the maximum is capped at the number of groups, and a maximum of 0 shows
    // none.
    for (const Case c : {Case{100, 100, 4, 4}, Case{0, 100, 4, 0}, Case{74, 100, 4, 2}, Case{50, 100, 3, 1},
                         Case{99, 100, 5, 4}, Case{33, 100, 3, 0}, Case{150, 100, 4, 4}, Case{10, 0, 4, 0}}) {
        EXPECT_EQ(StageFansManager::GroupsToShow(c.value, c.max, c.groups), c.shown)
            << c.value << "/" << c.max << " of " << c.groups;
    }
}

} // namespace
} // namespace encore::test
