// The stage-dive movement's branches: payout and multiplier, the stage walk, the seats landing
// and the flight off the runway.
#include "engine/data/DataErrors.h"
#include "engine/data/FieldContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/GroundDetection.h"
#include "game/config/SaveDataManager.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/finale/BonusPanel.h"
#include "game/finale/CharacterMoveDiveEndGame.h"
#include "game/ui/ResultWindowHandler.h"
#include "tests/game/character/CharacterFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace encore::test {
namespace {

// Sets up the save data, result window and finish spot around a character, then drives the dive
// mover by sending trigger and collision messages straight to its body. Most tests therefore need
// no real contact; the flight test is the one that runs along an actual runway.
class StageDiveTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadSettings({{"_stackValueMax", 100}, {"_moveThrustOnDiveEndGame", 6.0}});
        // Replaced before the save manager is added, so what the manager reads or stores from its
        // creation on goes through the recording backend.
        t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
        saves = &t.scene().CreateNode("Saves").AddComponent<SaveDataManager>();
        // Every balance checked below is this 100 plus coins times multiplier.
        saves->Data().StoredCoin = 100;
        Node& window = t.scene().CreateNode("ResultWindow");
        window.SetTag(std::string(TagName::ResultWindow));
        result = &window.AddComponent<ResultWindowHandler>();
        Node& finish = t.scene().CreateNode("StageFinish");
        // The tests hand the mover no reference to the window or this spot; the tags are what
        // marks them out.
        finish.SetTag(std::string(TagName::StageFinishPos));
        finish.SetLocalPosition(Vec3{2.0f, 5.0f, 30.0f});
    }

    /// The character in small: a free body with a box, the ground probe and the dive mover.
    CharacterMoveDiveEndGame& MakeCharacter(Vec3 at) {
        // Points at the latest character; a second call in the same test leaves the earlier one in
        // the scene unless the test removes it.
        body = &t.scene().CreateNode("Character");
        body->SetTag(std::string(TagName::Player));
        body->SetLayer(LayerNo::PLAYER);
        body->SetLocalPosition(at);
        auto& rb = body->AddComponent<RigidBody>();
        // Keeps contacts from tipping the box over, so the facing checks see only turns made by
        // code.
        rb.SetConstraints(kFreezeRotation);
        auto& box = body->AddComponent<BoxCollider>();
        // With the centre at 0.9 and a height of 1.6, the box spans 0.1 to 1.7 above the node's
        // origin, so its underside sits slightly above the feet.
        box.SetSize(Vec3{0.6f, 1.6f, 0.6f});
        box.SetCenter(Vec3{0.0f, 0.9f, 0.0f});
        body->CreateChild("GroundDetection").AddComponent<GroundDetection>();
        // Added last, when the rigid body, collider and ground probe are already on the character.
        return body->AddComponent<CharacterMoveDiveEndGame>();
    }

    /// A panel requiring `phase`, with its trigger on a child as in the end area.
    Collider& MakePanel(PopularityPhase phase) {
        Node& panel = t.scene().CreateNode("Panel" + std::to_string(static_cast<int>(phase)));
        auto& bp = panel.AddComponent<BonusPanel>();
        (void)bp;
        // The ASSERT inside SetPanelPhase needs a function returning void, so the field is written
        // there and not in this method, which returns the collider.
        SetPanelPhase(panel, phase);
        Node& trigger = panel.CreateChild("Trigger");
        trigger.SetTag(std::string(TagName::BonusMultiplierTrigger));
        auto& box = trigger.AddComponent<BoxCollider>();
        box.SetIsTrigger(true);
        return box;
    }

    static void SetPanelPhase(Node& panel, PopularityPhase phase);

    Collider& Tagged(std::string_view tag) {
        // Placed far below the play area: the tests deliver its trigger message by hand, and the
        // character should not meet it through physics.
        Node& n = MakeBox(t.scene(), std::string(tag), Vec3{0.0f, -50.0f, 0.0f}, Vec3(1.0f), true, 0, tag);
        return *n.GetComponent<Collider>();
    }

    SaveDataManager* saves = nullptr;
    ResultWindowHandler* result = nullptr;
    // Null until MakeCharacter has run.
    Node* body = nullptr;
};

// Panels are set up by data in the game; here the registry writes the field as a template would.
void StageDiveTest::SetPanelPhase(Node& panel, PopularityPhase phase) {
    // A local registry, so registering the panel and enum here leaves the fixture's own registry
    // alone. Both are registered before ReadObject needs them.
    DataRegistry registry;
    BonusPanel::Register(registry);
    registry.Enum<PopularityPhase>("PopularityPhase", {{"Unknown", PopularityPhase::Unknown},
                                                       {"Obscure", PopularityPhase::Obscure},
                                                       {"Known", PopularityPhase::Known},
                                                       {"Famous", PopularityPhase::Famous},
                                                       {"Rockstar", PopularityPhase::Rockstar}});
    const TypeInfo* type = registry.FindType("BonusPanel");
    DataErrors errors;
    ReadContext ctx(registry, errors, "test");
    ASSERT_TRUE(registry.ReadObject(*type, type->objectOf(panel.GetComponent<BonusPanel>()),
                                    nlohmann::json{{"_requirePopularityPhase", static_cast<int>(phase)}}, ctx, "$"));
}

TEST_F(StageDiveTest, NoPanelCrossedPaysTimesOne) {
    // The coins are picked before the mover exists, so the payout can't rest on the mover having
    // heard each pick.
    for (int i = 0; i < 7; ++i) InGameEvents::Trigger(GameEventType::CoinPicked);
    CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 5.0f, 0.0f});
    EXPECT_EQ(dive.TotalCoinMultiplier(), 1);
    body->SendTriggerEnter(Tagged(TagName::StageEnterPoint));
    EXPECT_EQ(result->CoinMultiplierInEndGame(), 1);
    // 100 + 7 x 1.
    EXPECT_EQ(saves->Data().StoredCoin, 107);
}

TEST_F(StageDiveTest, StageTriggerTwicePaysOnceAndWalksOnce) {
    for (int i = 0; i < 10; ++i) InGameEvents::Trigger(GameEventType::CoinPicked);
    CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 5.0f, 0.0f});
    dive.StartMove();
    body->SendTriggerEnter(MakePanel(PopularityPhase::Obscure));
    EXPECT_EQ(dive.TotalCoinMultiplier(), 2);
    Collider& stage = Tagged(TagName::StageEnterPoint);
    body->SendTriggerEnter(stage);
    // Paying again would bring the balance to 140 instead of 120.
    body->SendTriggerEnter(stage);
    EXPECT_EQ(saves->Data().StoredCoin, 120) << "10 coins x 2, paid once";
    EXPECT_EQ(Count("ReachStage"), 1);
    EXPECT_FALSE(dive.ShouldMoveForward());
    // There is no floor under the character. A kinematic body isn't pulled down by gravity, which
    // lets the walk hold its height of 5.
    EXPECT_TRUE(body->GetComponent<RigidBody>()->IsKinematic());

    // The walk takes 1.5 s to the finish spot's x and z, at the character's own height.
    t.Seconds(1.6);
    EXPECT_EQ(Count("ReachStageFinishPos"), 1);
    EXPECT_NEAR(body->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(body->Position().z, 30.0f, 1e-3f);
    EXPECT_NEAR(body->Position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(body->Forward().z, -1.0f, 1e-3f) << "a half turn to face back down the runway";
    // Well past the end of the walk, to show that arrival is not raised again and the result is
    // asked for once.
    t.Seconds(3.0);
    EXPECT_EQ(Count("NeedsShowResult"), 1);
    EXPECT_EQ(Count("ReachStageFinishPos"), 1);
}

TEST_F(StageDiveTest, SeatsTouchedTwiceLandOnce) {
    for (int i = 0; i < 4; ++i) InGameEvents::Trigger(GameEventType::CoinPicked);
    CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 5.0f, 0.0f});
    body->SendTriggerEnter(MakePanel(PopularityPhase::Famous));
    EXPECT_EQ(dive.TotalCoinMultiplier(), 4);
    Node& seats = MakeBox(t.scene(), "Seats", Vec3{0.0f, -40.0f, 0.0f}, Vec3(1.0f), false, 0, TagName::AudienceSeatsGround);
    // Only the collider is filled in, so the landing has to be recognised from the seats it
    // belongs to, not from contact points or speed.
    Collision hit;
    hit.collider = seats.GetComponent<Collider>();
    body->SendCollisionBegin(hit);
    // Puts the bounce in a later frame than the landing, so the guard has to last beyond a single
    // step.
    t.Frames(2);
    body->SendCollisionBegin(hit); // a bounce
    t.Seconds(1.0);
    // 100 + 4 x 4; a second payout would give 132.
    EXPECT_EQ(saves->Data().StoredCoin, 116);
    EXPECT_EQ(Count("LandedAudienceSeatsGround"), 1);
    EXPECT_EQ(Count("NeedsShowResult"), 1);
    EXPECT_NEAR(body->Forward().z, -1.0f, 1e-3f);
}

TEST_F(StageDiveTest, KnownCharacterKeepsThreePanelsAndEndsWithTimesThree) {
    // Set before the goal event below, after which the panels are checked against this phase.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Known;
    std::vector<Collider*> panels;
    // The index equals the phase's number, so panels[p] requires phase p.
    for (int p = 0; p < kPopularityPhaseCount; ++p) panels.push_back(&MakePanel(static_cast<PopularityPhase>(p)));
    CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 5.0f, 0.0f});
    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    for (int p = 0; p < kPopularityPhaseCount; ++p) {
        // The collider sits on the Trigger child; the panel that gets switched off is its parent.
        Node& panel = *panels[static_cast<std::size_t>(p)]->GetNode().Parent();
        EXPECT_EQ(panel.ActiveSelf(), p <= 2) << "panel " << p;
    }
    // The runway order: the character can only meet the panels still there.
    for (Collider* trigger : panels) {
        // Messages sent by hand bypass physics, which would not report a switched-off trigger, so
        // the test has to skip those itself.
        if (trigger->GetNode().ActiveInHierarchy()) body->SendTriggerEnter(*trigger);
    }
    // Panels 0, 1 and 2 were touched in that order, and the last one gives 2 + 1 = 3.
    EXPECT_EQ(dive.TotalCoinMultiplier(), 3);
    // The last panel touched counts, not the highest.
    body->SendTriggerEnter(*panels[1]);
    EXPECT_EQ(dive.TotalCoinMultiplier(), 2);
}

TEST_F(StageDiveTest, DivePointRaisesEveryTimeWithoutChangingTheMovement) {
    CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 5.0f, 0.0f});
    dive.StartMove();
    Collider& point = Tagged(TagName::DivePoint);
    body->SendTriggerEnter(point);
    body->SendTriggerEnter(point);
    EXPECT_EQ(Count("ReachDivePos"), 2);
    // Both flags stay on: reaching the dive point is an announcement, and the run goes on until
    // the character leaves the runway or reaches an ending.
    EXPECT_TRUE(dive.ShouldMoveForward());
    EXPECT_TRUE(dive.CanMoveHorizontal());
}

// Once the run-out has ended (landed in the seats, or on the stage) a dive point the settling
// body slides or bounces into is no dive: ReachDivePos stays unraised.
TEST_F(StageDiveTest, DivePointsAfterTheEndingRaiseNothing) {
    for (const std::string_view ending : {TagName::AudienceSeatsGround, TagName::StageEnterPoint}) {
        SCOPED_TRACE(std::string(ending));
        // Counts start afresh for each ending; otherwise the dive from the first pass would be
        // added to the second.
        eventLog.events.clear();
        CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 5.0f, 0.0f});
        dive.StartMove();
        Collider& point = Tagged(TagName::DivePoint);
        body->SendTriggerEnter(point);
        // The seats are solid and end the run through a collision, the stage through a trigger, so
        // the two endings take different paths into the mover.
        if (ending == TagName::AudienceSeatsGround) {
            Node& seats = MakeBox(t.scene(), "Seats", Vec3{0.0f, -40.0f, 0.0f}, Vec3(1.0f), false, 0, ending);
            Collision hit;
            hit.collider = seats.GetComponent<Collider>();
            body->SendCollisionBegin(hit);
        } else {
            body->SendTriggerEnter(Tagged(ending));
        }
        t.Frames(2);
        body->SendTriggerEnter(point);
        // A new dive point as well as the one already used, so the silence can't come from
        // remembering a collider that was touched before.
        body->SendTriggerEnter(Tagged(TagName::DivePoint));
        EXPECT_EQ(Count("ReachDivePos"), 1) << "only the dive before the ending";
        // The next pass makes another character at the same spot with the same name and tag, so
        // this one is taken out of play first.
        body->SetActive(false);
    }
}

TEST_F(StageDiveTest, FlightStartsWithTheLastStepsVelocityAlongTheRunway) {
    // Runways flat and sloping down by 10 degrees, each ending at z of about 10. The flight keeps
    // the run's direction exactly: the slope's downward part, and no dip from the probe resting
    // on the runway's edge in the last step.
    for (const float slope : {0.0f, 10.0f}) {
        SCOPED_TRACE(slope);
        // The box is 20 long around z 0, with its top at y 0 when flat. Tilted by 10 degrees, the
        // surface at z -6 rises to about 1.07, so a start at y 1.2 is above the runway in both
        // passes.
        Node& ramp = MakeBox(t.scene(), "Ramp", Vec3{0.0f, -0.5f, 0.0f}, Vec3{10.0f, 1.0f, 20.0f}, false, LayerNo::GROUND);
        ramp.SetLocalEulerAngles(Vec3{slope, 0.0f, 0.0f});
        CharacterMoveDiveEndGame& dive = MakeCharacter(Vec3{0.0f, 1.2f, -6.0f});
        t.Frames(60); // settles on the runway
        dive.StartMove();
        Vec3 measured{0.0f};
        // The cap turns a character that never takes off into a failed assertion below instead of
        // an endless loop.
        for (int frame = 0; frame < 600 && dive.ShouldMoveForward(); ++frame) {
            t.Frames(1);
            // Overwritten each frame, so after the loop it holds the velocity reported in the
            // frame where the forward run ended.
            measured = dive.LastVelocity();
        }
        ASSERT_FALSE(dive.ShouldMoveForward()) << "the character never left the runway: at " << body->Position().y << " "
                                               << body->Position().z;
        EXPECT_FALSE(dive.CanMoveHorizontal());
        // Also keeps the length in the next line away from zero.
        EXPECT_GT(measured.z, 1.0f);
        // The downward share of the direction is the sine of the slope: 0 when flat, about -0.174
        // at 10 degrees.
        EXPECT_NEAR(measured.y / glm::length(measured), -std::sin(slope * math::kDegToRad), 0.02f);
        // Read with no further frame in between, since another step of gravity would already pull
        // the body away from the measured velocity.
        const Vec3 v = body->GetComponent<RigidBody>()->Velocity();
        EXPECT_NEAR(v.x, measured.x, 1e-3f);
        EXPECT_NEAR(v.y, measured.y, 1e-3f);
        EXPECT_NEAR(v.z, measured.z, 1e-3f);
        Destroy(body);
        Destroy(&ramp);
        // Lets a frame pass after the removal, before the next ramp and character go into the same
        // place.
        t.Frames(1);
    }
}

} // namespace
} // namespace encore::test
