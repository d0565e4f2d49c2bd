// The multiplier gauge, the speaker pulse and the light beam's sweep.
#include "engine/anim/AnimData.h"
#include "engine/data/DataService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/finale/CoinMultiplierGauge.h"
#include "game/finale/StageLightBeam.h"
#include "game/finale/StageSpeaker.h"
#include "game/core/LayerNo.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "tests/game/character/CharacterFixture.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace encore::test {
namespace {

// MultiplierAt is checked without a scene. The zones mirror around 0.5: 0.25 and 0.75 both lie
// 0.25 from the centre and give 4, and 0.15 and 0.85 both lie 0.35 from it and give 3.
TEST(CoinMultiplierGaugeTest, ZonesByDistanceFromTheCentre) {
    struct Case {
        float progress;
        int multiplier;
    };
    for (const Case c : {Case{0.0f, 2}, Case{1.0f, 2}, Case{0.05f, 2}, Case{0.15f, 3}, Case{0.25f, 4}, Case{0.75f, 4},
                         Case{0.3f, 4}, Case{0.45f, 5}, Case{0.5f, 5}, Case{0.55f, 5}, Case{0.85f, 3}}) {
        EXPECT_EQ(CoinMultiplierGauge::MultiplierAt(c.progress), c.multiplier) << "p = " << c.progress;
    }
}

// Walks the cursor through half a swing, then freezes it. The callback must fire once on the start
// and afterwards only when the multiplier differs from the last one reported.
TEST(CoinMultiplierGaugeTest, ReportsTwoAtOnceThenOnlyChangesAndStopsWhereItIs) {
    TestRuntime t;
    t.runtime.GetService<TweenManager>();
    auto& gauge = t.scene().CreateNode("Gauge").AddComponent<CoinMultiplierGauge>();
    EXPECT_TRUE(gauge.IsStopped());
    EXPECT_EQ(gauge.NowMultiplier(), 2);
    std::vector<int> reports;
    gauge.StartCursor([&reports](int m) { reports.push_back(m); });
    EXPECT_FALSE(gauge.IsStopped());
    EXPECT_EQ(reports, std::vector<int>{2}) << "the first report comes at once";
    t.Frames(3); // still in the end zone
    EXPECT_EQ(reports, std::vector<int>{2});
    // With the 3 frames above this makes 19 frames, about 0.317 s at 60 frames a second. The
    // cursor has crossed every zone up to the centre, so each multiplier is reported once, in
    // rising order.
    t.Frames(16); // just past the centre of the first swing (0.3 s from the start)
    EXPECT_EQ(reports, (std::vector<int>{2, 3, 4, 5}));
    gauge.StopCursor();
    // Both values are read after the stop and compared after another half second. A cursor still
    // running would be well into its way back by then, so its progress would differ.
    const int held = gauge.NowMultiplier();
    const float p = gauge.Progress();
    t.Seconds(0.5);
    EXPECT_TRUE(gauge.IsStopped());
    EXPECT_EQ(gauge.NowMultiplier(), held);
    EXPECT_FLOAT_EQ(gauge.Progress(), p);
    EXPECT_EQ(reports.size(), 4u);
}

class StageSpeakerTest : public CharacterFixture {
protected:
    /// Instantiates tests/fixtures/finale/<name>.json as a template over the shipped assets, with
    /// the shipped settings and the finale's types.
    Node* InstantiateFixture(const std::string& name) {
        // The types must be in the registry before Configure receives it, and the fixture file
        // must be on disk before Instantiate asks for it by name.
        LoadFinaleTypes();
        std::filesystem::create_directories(overlay / "templates" / "test");
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the template is complete when it is read.
        std::ofstream(overlay / "templates" / "test" / (name + ".json")) << ReadFixtureText("finale/" + name + ".json");
        DataService& data = t.runtime.GetService<DataService>();
        data.Configure(registry, AssetFolders(test::ShippedAssets(), overlay));
        return data.Templates().Instantiate(name);
    }
};

TEST_F(StageSpeakerTest, PulsesTheModelToOnePointTwoOfItsScaleAndBack) {
    Node* node = InstantiateFixture("Speaker");
    ASSERT_NE(node, nullptr);
    Node& model = *node->Find("Model");
    node->GetComponent<StageSpeaker>()->Activate();
    // The starting values lie outside the range the scale can take, so the first sampled frame
    // replaces both.
    float largest = 0.0f;
    float smallest = 10.0f;
    for (int i = 0; i < 42; ++i) { // one 0.7 s loop
        t.Frames(1);
        largest = std::max(largest, model.LocalScale().x);
        smallest = std::min(smallest, model.LocalScale().x);
        EXPECT_FLOAT_EQ(model.LocalScale().x, model.LocalScale().z);
    }
    // The frames sample the curve and may miss its exact peak, hence the wide tolerance here. The
    // next check is tight on the upper side: 2.0 times 1.2 is 2.4, and the pulse must not
    // overshoot it.
    EXPECT_NEAR(largest, 2.4f, 0.02f);
    EXPECT_LE(largest, 2.4f + 1e-4f);
    EXPECT_NEAR(smallest, 2.0f, 1e-4f);
    EXPECT_TRUE(node->Find("Notes")->GetComponent<ParticleSystem>()->IsPlaying());
    // The next loop pulses again: it never stops by itself.
    float second = 0.0f;
    // A fresh maximum is needed because the old one already holds the first loop's peak. Twelve
    // frames are 0.2 s, so the second pulse has to rise early in its loop.
    for (int i = 0; i < 12; ++i) {
        t.Frames(1);
        second = std::max(second, model.LocalScale().x);
    }
    EXPECT_GT(second, 2.3f);
}

TEST_F(StageSpeakerTest, StageShowStartsLateAndTheDoorTurnsAgainOnEachContact) {
    Node* stage = InstantiateFixture("GoalStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->Find("Display")->ActiveSelf()) << "dark until the show";
    EXPECT_FALSE(stage->Find("Live/Picture")->ActiveSelf());

    InGameEvents::Trigger(GameEventType::ReachStageFinishPos);
    // The two waits bracket the start of the show: nothing may be on at 0.7 s, and everything must
    // be on at 0.85 s.
    t.Seconds(0.7);
    EXPECT_FALSE(stage->Find("Display")->ActiveSelf());
    EXPECT_FALSE(stage->Find("Live/Picture")->ActiveSelf());
    EXPECT_FALSE(stage->Find("Cannon/Confetti")->GetComponent<ParticleSystem>()->IsPlaying());
    t.Seconds(0.15);
    EXPECT_TRUE(stage->Find("Display")->ActiveSelf());
    EXPECT_TRUE(stage->Find("Live/Picture")->ActiveSelf()) << "the live display lights with the show";
    EXPECT_TRUE(stage->Find("Cannon/Confetti")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(stage->Find("Cannon/Sparks")->GetComponent<ParticleSystem>()->IsPlaying());
    t.Frames(4);
    EXPECT_GT(stage->Find("Speaker/Model")->LocalScale().x, 1.0f) << "the speaker pulses";

    // A player-layer collider at the door: each contact turns each wing by another 100 degrees.
    Node& player = t.scene().CreateNode("Player");
    player.SetLayer(LayerNo::PLAYER);
    auto& body = player.AddComponent<BoxCollider>();
    Node& door = *stage->Find("Door");
    // The contact is delivered straight to the door's components, so the player needs no position
    // or physics step to touch it.
    door.SendTriggerEnter(body);
    t.Seconds(0.6);
    // DeltaAngle from zero gives a signed angle, so a wing at 260 degrees reads as -100.
    EXPECT_NEAR(math::DeltaAngle(0.0f, door.Find("Left")->EulerAngles().y), -100.0f, 0.5f);
    EXPECT_NEAR(math::DeltaAngle(0.0f, door.Find("Right")->EulerAngles().y), 100.0f, 0.5f);
    door.SendTriggerEnter(body);
    t.Seconds(0.6);
    // Two turns add up to -200 degrees, which wraps to 160. A door that only returned to its open
    // pose would still read -100.
    EXPECT_NEAR(math::DeltaAngle(0.0f, door.Find("Left")->EulerAngles().y), 160.0f, 0.5f);

    // The goal line switches its own collider off after a player contact only.
    Node& goal = *stage->Find("Goal");
    Node& other = t.scene().CreateNode("Other");
    auto& otherBox = other.AddComponent<BoxCollider>();
    // The contact that must be ignored goes first, because the player's contact leaves the
    // collider off for good within this test.
    goal.SendTriggerEnter(otherBox);
    t.Frames(1);
    EXPECT_TRUE(goal.GetComponent<BoxCollider>()->Enabled());
    goal.SendTriggerEnter(body);
    t.Frames(1); // off on the next frame, after every side heard the contact
    EXPECT_FALSE(goal.GetComponent<BoxCollider>()->Enabled());
}

TEST(StageLightBeamTest, SweepsWithinTwentyDegreesOfItsRestAboutXAndZ) {
    TestRuntime t;
    t.runtime.GetService<TweenManager>();
    // A fixed seed makes the random tilts, and so the extremes measured below, the same on every
    // run.
    Random::Seed(3);
    Node& beam = t.scene().CreateNode("Beam");
    beam.SetEulerAngles(Vec3{30.0f, 90.0f, 0.0f});
    beam.AddComponent<StageLightBeam>();
    // The limits start crossed over, low above high, so the first frame sets all four.
    float lowX = 90.0f, highX = -90.0f, lowZ = 90.0f, highZ = -90.0f;
    float yawDrift = 0.0f; // the arc between two tilts leaves yaw only by a few degrees
    for (int i = 0; i < 60 * 30; ++i) { // ten sweeps
        t.Frames(1);
        const Vec3 e = beam.EulerAngles();
        // Euler angles may be given as 350 instead of -10. The signed difference from zero keeps
        // the minimum and maximum meaningful on both sides of zero.
        const float x = math::DeltaAngle(0.0f, e.x);
        const float z = math::DeltaAngle(0.0f, e.z);
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowZ = std::min(lowZ, z);
        highZ = std::max(highZ, z);
        yawDrift = std::max(yawDrift, std::fabs(math::DeltaAngle(90.0f, e.y)));
    }
    // The rest pose has x at 30 and z at 0, so 20 degrees either way gives 10 to 50 and -20 to 20.
    // Half a degree is left for rounding.
    EXPECT_GE(lowX, 10.0f - 0.5f);
    EXPECT_LE(highX, 50.0f + 0.5f);
    EXPECT_GE(lowZ, -20.0f - 0.5f);
    EXPECT_LE(highZ, 20.0f + 0.5f);
    EXPECT_LT(yawDrift, 8.0f);
    // A beam standing still at x = 30 would satisfy all the limits above. These two checks demand
    // that it travels more than 5 degrees to each side.
    EXPECT_LT(lowX, 25.0f) << "the beam really moves";
    EXPECT_GT(highX, 35.0f);
}

} // namespace
} // namespace encore::test
