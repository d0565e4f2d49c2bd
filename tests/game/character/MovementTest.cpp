#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterMoveGround.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterMovePopularityLoseField.h"
#include "game/character/CharacterPopularity.h"
#include "game/config/SaveDataManager.h"
#include "game/input/InputManager.h"
#include "engine/platform/RawInput.h"
#include "game/character/GroundDetection.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "tests/game/character/CharacterFixture.h"

#include <cmath>
#include <string>

namespace encore::test {
namespace {

// The character's layout in small: a carrier with a free body and the lane mover, the character
// node (kinematic body, capsule-sized box, core, popularity, steering) and the ground probe.
struct Character {
    Node* carrier;
    Node* body;
    CharacterCore* core;
    CharacterMoveLane* lane;

    explicit Character(Scene& scene, Vec3 at = Vec3(0.0f)) {
        carrier = &scene.CreateNode("Carrier");
        carrier->SetLocalPosition(at);
        auto& carrierBody = carrier->AddComponent<RigidBody>();
        carrierBody.SetUseGravity(false);
        carrierBody.SetConstraints(kFreezeRotation);
        lane = &carrier->AddComponent<CharacterMoveLane>();
        body = &carrier->CreateChild("Character");
        body->SetTag(std::string(TagName::Player));
        body->SetLayer(LayerNo::PLAYER);
        body->AddComponent<RigidBody>().SetIsKinematic(true);
        auto& box = body->AddComponent<BoxCollider>();
        box.SetSize(Vec3{0.6f, 1.6f, 0.6f});
        box.SetCenter(Vec3{0.0f, 0.9f, 0.0f});
        body->CreateChild("GroundDetection").AddComponent<GroundDetection>();
        body->AddComponent<CharacterPopularity>();
        body->AddComponent<CharacterMoveGround>();
        body->AddComponent<CharacterMovePopularityLoseField>();
        core = &body->AddComponent<CharacterCore>();
    }
};

class MovementTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadSettings({{"_stackValueMax", 100}, {"_defaultStackCount", 50}});
        MakeBox(t.scene(), "Ground", Vec3{0.0f, -0.5f, 0.0f}, Vec3{20.0f, 1.0f, 400.0f}, false, LayerNo::GROUND);
    }

    // One drag of 30 pixels a frame to the right for 12 frames after the start, on a 1080-pixel-wide
    // screen, with the steering upgrade at `level` (shipped steps: 5 % of the steering speed each).
    float SidewaysAfterDrag(int level) {
        Node& singletons = t.scene().CreateNode("Singletons");
        auto& save = singletons.AddComponent<SaveDataManager>();
        singletons.AddComponent<InputManager>();
        save.Data().CurrentLevelOfHorizontalMoveSpeed = level;
        RawInput& raw = t.runtime.GetService<RawInput>();
        raw.SetScreenSize({1080.0f, 1920.0f});
        Character c(t.scene());
        t.Frames(2);
        InGameEvents::Trigger(GameEventType::LevelStart);
        Vec2 pointer{540.0f, 1500.0f};
        raw.InjectMouseButton(true, pointer);
        t.Frames(1);
        for (int i = 0; i < 12; ++i) {
            pointer.x += 30.0f;
            raw.InjectMouseMove(pointer);
            t.Frames(1);
        }
        const float x = c.body->LocalPosition().x;
        raw.InjectMouseButton(false, pointer);
        Destroy(&singletons);
        Destroy(c.carrier);
        t.Frames(1);
        return x;
    }
};

TEST_F(MovementTest, MudDrainsAtOnceThenEveryThirdOfASecondAndStopsOffTheMud) {
    Node& mud = MakeBox(t.scene(), "Mud", Vec3{0.0f, 0.0f, 0.0f}, Vec3{6.0f, 0.1f, 6.0f}, true, 0, TagName::PopularityLoseField);
    Character c(t.scene());
    t.Frames(2); // start-up popularity (50), the probe finds the ground
    InGameEvents::Trigger(GameEventType::LevelStart);
    // The first check runs inside LevelStart: on the mud the first point is lost at once.
    EXPECT_TRUE(c.core->OnLoseField());
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 49);
    // Stand still on the mud (no forward push in this test: the carrier has no speed yet).
    c.lane->SetEnabled(false);
    t.Seconds(0.9); // ticks at 0.33 and 0.67
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 47);
    t.Seconds(0.2); // the tick at 1.0
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 46);
    // A second mud collider under the character never starts a second drain.
    MakeBox(t.scene(), "Mud2", Vec3{0.0f, 0.0f, 0.0f}, Vec3{6.0f, 0.1f, 6.0f}, true, 0, TagName::PopularityLoseField);
    t.Seconds(0.66);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, 44);
    // Off the mud: the next 0.05 s check stops the drain.
    Destroy(&mud);
    Destroy(t.scene().Find("Mud2"));
    t.Seconds(0.06);
    EXPECT_FALSE(c.core->OnLoseField());
    EXPECT_FALSE(c.core->IsLosingOverTime());
    const int after = CharacterPopularity::CurrentPopularityValue;
    EXPECT_GE(after, 43);
    t.Seconds(1.0);
    EXPECT_EQ(CharacterPopularity::CurrentPopularityValue, after);
}

TEST_F(MovementTest, SpeedFollowsGroundMudAndGoal) {
    Character c(t.scene());
    t.Frames(2);
    EXPECT_EQ(c.lane->CurrentMoveSpeed(), 0.0f) << "frozen before LevelStart";
    InGameEvents::Trigger(GameEventType::LevelStart);
    t.Frames(1);
    EXPECT_EQ(c.lane->CurrentMoveSpeed(), GameSetting::Character().MoveThrustOnGround());
    const float z0 = c.carrier->Position().z;
    t.Seconds(1.0);
    EXPECT_NEAR(c.carrier->Position().z - z0, GameSetting::Character().MoveThrustOnGround(), 0.5f);

    // A goal line (layer 11) that is also a good item: the goal routine starts and the tag rule
    // still runs for the same collider.
    const float zc = c.carrier->Position().z;
    MakeBox(t.scene(), "Goal", Vec3{0.0f, 1.0f, zc + 2.0f}, Vec3{20.0f, 2.0f, 0.5f}, true, LayerNo::GOAL_LINE, TagName::GoodItem);
    t.Seconds(0.5);
    EXPECT_EQ(Count("PlayerReachGoal"), 1);
    EXPECT_TRUE(c.core->IsReachedGoal());
    EXPECT_FALSE(c.core->AllowUserInput());
    EXPECT_EQ(c.lane->CurrentMoveSpeed(), 0.0f);
    EXPECT_FALSE(c.body->GetComponent<RigidBody>()->IsKinematic()) << "the dive mover drives by physics now";
}

TEST_F(MovementTest, EachSteeringLevelCarriesTheSameDragFurther) {
    const float base = SidewaysAfterDrag(1);
    ASSERT_GT(base, 0.05f) << "the drag steers at all";
    const float three = SidewaysAfterDrag(3);
    const float top = SidewaysAfterDrag(11);
    EXPECT_GT(three, base * 1.1f);
    EXPECT_GT(top, three * 1.2f);
    // Beyond the price list the effect stays at the top level's.
    EXPECT_FLOAT_EQ(SidewaysAfterDrag(30), top);
}

struct TurnCase {
    float exitX;
    float expectedYaw;
};

TEST_F(MovementTest, TurnDirectionFromExitSideAndFixedDuration) {
    for (const TurnCase tc : {TurnCase{6.0f, 90.0f}, TurnCase{-6.0f, 270.0f}, TurnCase{0.0f, 90.0f}}) {
        SCOPED_TRACE(tc.exitX);
        Character c(t.scene(), Vec3{0.0f, 0.0f, 0.0f});
        Node& segment = t.scene().CreateNode("Segment");
        Node& entrance = segment.CreateChild("Entrance");
        Node& exit = segment.CreateChild("Exit");
        exit.SetLocalPosition(Vec3{tc.exitX, 0.0f, 6.0f});
        c.lane->SetMoveSpeed(5.0f);
        eventLog.events.clear();
        c.lane->Turn({entrance.Position(), Vec3{tc.exitX * 0.3f, 0.0f, 4.0f}, exit.Position()}, entrance, exit);
        EXPECT_TRUE(c.lane->IsTurning());
        EXPECT_EQ(Count("StartPlayerTurn"), 1);
        t.Seconds(1.1);
        EXPECT_TRUE(c.lane->IsTurning()) << "a turn takes 1.2 s";
        EXPECT_EQ(Count("EndPlayerTurn"), 0);
        t.Seconds(0.15);
        EXPECT_FALSE(c.lane->IsTurning());
        EXPECT_EQ(Count("EndPlayerTurn"), 1);
        EXPECT_NEAR(c.carrier->EulerAngles().y, tc.expectedYaw, 0.5f);
        EXPECT_NEAR(math::Distance(c.carrier->Position(), exit.Position()), 0.0f, 0.3f);
        Destroy(c.carrier);
        Destroy(&segment);
        t.Frames(1);
    }
}

TEST_F(MovementTest, ProbeOverAnEdgeKeepsTheFaceNormal) {
    // Away from the fixture's ground: a flat box ending at z = 201 and a probe (sphere radius
    // 0.1) moved over its edge.
    MakeBox(t.scene(), "Ledge", Vec3{0.0f, -0.5f, 200.5f}, Vec3{4.0f, 1.0f, 1.0f}, false, LayerNo::GROUND);
    Node& probeNode = t.scene().CreateNode("Probe");
    auto& probe = probeNode.AddComponent<GroundDetection>();
    t.Frames(1);
    const struct {
        float z;
        bool onGround;
    } steps[] = {{200.7f, true}, {201.05f, true} /* centre past the edge, sphere still on it */, {201.3f, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.z);
        probeNode.SetLocalPosition(Vec3{0.0f, 0.0f, step.z});
        probe.Probe();
        EXPECT_EQ(probe.OnGround(), step.onGround);
        if (step.onGround) {
            EXPECT_NEAR(probe.GroundNormal().y, 1.0f, 1e-4f) << "the face's normal, not the edge's";
            EXPECT_NEAR(probe.GroundNormal().z, 0.0f, 1e-4f);
        }
    }
}

} // namespace
} // namespace encore::test
