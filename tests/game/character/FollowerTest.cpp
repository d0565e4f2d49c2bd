/*
 * Tests the fans that run after the character in groups, one group per popularity phase. The
 * fixture writes a small follower template into the overlay folder and instantiates it; the tests
 * then set the static phase, trigger events and look at the group flags, the fans' positions and
 * their heart effects. The flags change within the event, while the fans need stepped time to
 * arrive, so the flags are read at once and the positions after a wait. The phase should be set
 * before the tree is built, because it is static and may hold a value from an earlier test.
 */
#include "engine/anim/AnimData.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterFollower.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/FollowerGroup.h"
#include "game/character/FollowerGroupManager.h"
#include "game/character/RegisterCharacterComponents.h"
#include "tests/game/character/CharacterFixture.h"

#include <cmath>
#include <fstream>
#include <optional>

namespace encore::test {
namespace {

// Five groups of two fans under a manager, fans placed 1.5 + group units behind the origin,
// half a second per unit of distance.
class FollowerTest : public CharacterFixture {
protected:
    // LoadSettings comes first, as it creates the overlay folder and the asset folders used
    // further down. The tree is built as JSON so that the node references go through the same
    // loading as a real template.
    void Build() {
        LoadSettings(nlohmann::json::object());
        RegisterRenderData(registry);
        RegisterAnimData(registry);
        RegisterCharacterComponents(registry);
        using nlohmann::json;
        json groupList = json::array(), groupNodes = json::array();
        for (int g = 0; g < kPopularityPhaseCount; ++g) {
            const std::string name = "Group" + std::to_string(g);
            json fanNodes = json::array();
            for (int f = 0; f < 2; ++f) {
                const std::string fan = "Fan" + std::to_string(f);
                // The two fans stand 0.6 to the left and right, and each group stands one unit
                // further back than the last: z is -1.5 for group 0 and -5.5 for group 4.
                fanNodes.push_back({{"name", fan},
                                    {"position", {f == 0 ? -0.6 : 0.6, 0.0, -1.5 - g}},
                                    {"components", {{{"type", "CharacterFollower"}, {"_moveDurationPerUnit", 0.5},
                                                     {"_heartEffect", name + "/" + fan + "/Hearts:ParticleSystem"}}}},
                                    {"children", {{{"name", "Hearts"},
                                                   {"components", {{{"type", "ParticleSystem"}, {"_playOnAwake", false}}}}}}}});
            }
            groupNodes.push_back({{"name", name}, {"components", {{{"type", "FollowerGroup"}}}}, {"children", fanNodes}});
            // A component reference is the node's path, a colon and the component type, such as
            // "Group0:FollowerGroup". The list is in phase order, so a group's place in it is the
            // phase from which it follows.
            groupList.push_back(name + ":FollowerGroup");
        }
        const json tree = {{"name", "Followers"},
                           {"components", {{{"type", "FollowerGroupManager"}, {"_followerGroups", groupList}}}},
                           {"children", groupNodes}};
        std::filesystem::create_directories(overlay / "templates");
        // The temporary stream closes the file at the end of this statement, so the template is
        // complete when it is read below.
        std::ofstream(overlay / "templates" / "TestFollowers.json") << tree.dump();
        // Can only be created here, once LoadSettings has filled the folders. It is kept as a
        // member so that it lives on after Build returns.
        templates.emplace(registry, *folders);
        Node* root = templates->Instantiate("TestFollowers");
        ASSERT_NE(root, nullptr);
        manager = root->GetComponent<FollowerGroupManager>();
        for (int g = 0; g < kPopularityPhaseCount; ++g) {
            Node* group = root->Find("Group" + std::to_string(g));
            groups.push_back(group->GetComponent<FollowerGroup>());
            for (int f = 0; f < 2; ++f) fans[g][f] = group->Find("Fan" + std::to_string(f))->GetComponent<CharacterFollower>();
        }
    }

    std::optional<TemplateLibrary> templates;
    ParticleSystem& Hearts(int g, int f) { return *fans[g][f]->GetNode().Find("Hearts")->GetComponent<ParticleSystem>(); }
    // Compares by distance with a small tolerance, since a tween's end position need not match the
    // spot to the last bit.
    bool AtFollowSpot(int g, int f) {
        return math::Length(fans[g][f]->GetNode().LocalPosition() - fans[g][f]->FollowPos()) < 1e-3f;
    }
    bool AtStandby(int g, int f) {
        return math::Length(fans[g][f]->GetNode().LocalPosition() - fans[g][f]->StandbyPos()) < 1e-3f;
    }

    FollowerGroupManager* manager = nullptr;
    std::vector<FollowerGroup*> groups;
    // Indexed by group and then by fan. The entries are null until Build has run.
    CharacterFollower* fans[kPopularityPhaseCount][2] = {};
};

TEST_F(FollowerTest, SpotsLieBehindAndAroundEachFansPlace) {
    Build();
    for (int g = 0; g < kPopularityPhaseCount; ++g) {
        for (int f = 0; f < 2; ++f) {
            CharacterFollower& fan = *fans[g][f];
            const Vec3 standby = fan.StandbyPos() - fan.FollowPosOrigin();
            EXPECT_FLOAT_EQ(standby.z, -CharacterFollower::kStandbyDistance);
            EXPECT_LE(std::abs(standby.x), CharacterFollower::kStandbySpread);
            EXPECT_FLOAT_EQ(standby.y, 0.0f);
            // Group 0 is let off because the manager may already have sent it on its way.
            EXPECT_TRUE(AtStandby(g, f) || g == 0) << "placed at its hidden spot on creation";
            // The spot is random, so a single draw could fall inside the limits by luck. Twenty
            // draws per fan make a wrong range likely to show.
            for (int i = 0; i < 20; ++i) {
                fan.SetRandomFollowPos();
                const Vec3 jitter = fan.FollowPos() - fan.FollowPosOrigin();
                EXPECT_LE(std::abs(jitter.x), CharacterFollower::kFollowJitter);
                EXPECT_LE(std::abs(jitter.z), CharacterFollower::kFollowJitter);
                EXPECT_FLOAT_EQ(jitter.y, 0.0f);
            }
        }
    }
}

TEST_F(FollowerTest, GroupsFollowUpToThePhaseAndDropBackBelowIt) {
    struct Case {
        PopularityPhase phase;
        std::vector<bool> following;
    };
    // A group follows when its index is not above the phase: Known is 2, so groups 0, 1 and 2
    // follow. The cases run on from each other without a reset, so the last one checks that groups
    // 2 to 4 are sent back.
    const Case cases[] = {
        {PopularityPhase::Unknown, {true, false, false, false, false}},
        {PopularityPhase::Known, {true, true, true, false, false}},
        {PopularityPhase::Rockstar, {true, true, true, true, true}},
        {PopularityPhase::Obscure, {true, true, false, false, false}},
    };
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
    Build();
    t.Frames(1); // before its first frame the manager sends group 0
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        CharacterPopularity::CurrentPopularityPhase = c.phase;
        InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
        for (int g = 0; g < kPopularityPhaseCount; ++g) EXPECT_EQ(groups[g]->IsFollowing(), c.following[g]) << g;
    }
    // At the goal line every group drops back and phase changes no longer call them.
    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    // Rockstar would call all five groups, so it is the phase most likely to show a manager that
    // still listens after the goal.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Rockstar;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    for (FollowerGroup* group : groups) EXPECT_FALSE(group->IsFollowing());
}

TEST_F(FollowerTest, FansArriveAtTheSameSpeedShowHeartsAndTurnBackAtOnce) {
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
    Build();
    t.Frames(1);
    // Group 0 runs 10 units (± its jitter) at 0.5 s per unit: about 5 s.
    ASSERT_TRUE(groups[0]->IsFollowing());
    // At 0.5 s per unit the fans run 2 units a second. After 4 s they have covered about 8 of 10
    // units, so they must still be on the way and without hearts.
    t.Seconds(4.0);
    EXPECT_FALSE(AtFollowSpot(0, 0));
    EXPECT_FALSE(Hearts(0, 0).IsPlaying());
    // Makes 5.5 s in all. The half second beyond the expected 5 s allows for a spot up to one unit
    // further away.
    t.Seconds(1.5);
    EXPECT_TRUE(AtFollowSpot(0, 0));
    EXPECT_TRUE(Hearts(0, 0).IsPlaying()) << "hearts once at the follow spot";

    // Starting twice moves the fans once: the running move is the same tween.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Obscure;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    // A second start that was not ignored would draw a new random spot, so the spot is compared
    // exactly and not with a tolerance.
    const Vec3 spot = fans[1][0]->FollowPos();
    groups[1]->StartFollowing();
    EXPECT_EQ(fans[1][0]->FollowPos(), spot);
    t.Seconds(2.0);
    // Sent back half way: it turns at once and never shows hearts.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    EXPECT_FALSE(groups[1]->IsFollowing());
    // Even the full way back takes only about 5 s, so the fans are surely home by now. Hearts
    // playing at this point would mean that the broken-off run had still finished.
    t.Seconds(8.0);
    EXPECT_TRUE(AtStandby(1, 0));
    EXPECT_FALSE(Hearts(1, 0).IsPlaying());
    EXPECT_FALSE(Hearts(1, 1).IsPlaying());
}

} // namespace
} // namespace encore::test
