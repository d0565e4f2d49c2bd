/*
 * Runs the shipped camera rig in a headless runtime and checks which virtual camera is live, where
 * it stands and how it blends to the next one. The rig tests load the settings, instantiate the
 * rig template, drive it with game events and read the cameras, either right after the event or
 * once some time has been stepped. Popularity reaches the rig through a static phase that a test
 * sets before it triggers the change event, so that order matters. A second fixture builds the rig
 * from edited general settings, once per creative camera angle. The last test stands apart and
 * covers a component that keeps a node's world scale.
 */
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VcamData.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/camera/CameraMovableArea.h"
#include "game/camera/CameraRigController.h"
#include "game/camera/FixedScale.h"
#include "game/camera/RegisterCameraComponents.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/TagName.h"
#include "tests/game/character/CharacterFixture.h"
#include "tests/support/ShippedAssets.h"

#include <cmath>
#include <fstream>

namespace encore::test {
namespace {

// The node and component pointers are borrowed from the instantiated tree, and nothing here
// deletes them. They stay null until BuildRig has run.
class CameraRigTest : public CharacterFixture {
protected:
    // The base set-up comes first because it installs the event observer, so events raised while
    // the rig is created are logged too. The settings must be loaded before BuildRig, which
    // creates the rig from them.
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadSettings(nlohmann::json::object());
        BuildRig();
    }

    /// The shipped rig, made with the settings loaded now.
    void BuildRig() {
        // The component types go into the registry before the template is instantiated, because a
        // template names its components by type.
        RegisterPhysicsData(registry);
        RegisterRenderData(registry);
        RegisterVcamData(registry);
        RegisterCameraComponents(registry);
        t.runtime.GetService<DataService>().Configure(registry, AssetFolders(test::ShippedAssets()));
        // The phase is static and outlives a test, so it is reset here. Without this a rig could
        // be created under the phase that an earlier test in the same process left behind.
        CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
        rigNode = t.runtime.GetService<DataService>().Templates().Instantiate("CameraRig");
        ASSERT_NE(rigNode, nullptr);
        rig = rigNode->GetComponent<CameraRigController>();
        brain = rigNode->Find("Brain")->GetComponent<CameraBrain>();
        ASSERT_NE(rig, nullptr);
    }

    // Asks the rig for its running camera on each call instead of keeping a pointer, so it
    // measures whichever camera set the rig picked.
    float Distance() const { return rig->PlayerCam()->Body()->cameraDistance; }
    float Pitch() const { return rig->PlayerCam()->GetNode().LocalEulerAngles().x; }

    Node* rigNode = nullptr;
    CameraRigController* rig = nullptr;
    CameraBrain* brain = nullptr;
};

// Checks the state straight after creation, before a frame has run, and only then lets the brain
// choose its camera.
TEST_F(CameraRigTest, CreationPicksTheNormalSetAndCutsToTheRunningCamera) {
    EXPECT_EQ(rig->PlayerCam(), rigNode->Find("PlayerCamProd")->GetComponent<VirtualCamera>());
    EXPECT_EQ(rig->StageFinishCam(), rigNode->Find("StageFinishCamProd")->GetComponent<VirtualCamera>());
    // The diving and stage cameras are in this list although the rig has already assigned them.
    // Being assigned does not make a camera active; the finale events switch them on later.
    for (const char* off : {"PlayerCamCreativeFront", "PlayerCamCreativeAngle", "DivingCamCreative", "DivingCamProd",
                            "NormalResultCamProd", "StageEnterCamProd", "StageFinishCamProd", "MovableAreaCreative"}) {
        EXPECT_FALSE(rigNode->Find(off)->ActiveSelf()) << off;
    }
    EXPECT_TRUE(rigNode->Find("MovableAreaProd")->ActiveSelf());
    EXPECT_EQ(rigNode->Find("MovableAreaProd")->GetComponent<CameraMovableArea>()->TargetCam(), rig->PlayerCam());
    // The brain picks its live camera when a frame runs. No camera was live before this one, so
    // there is nothing to blend from and the first choice has to be a cut.
    t.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->PlayerCam());
    EXPECT_FALSE(brain->IsBlending());
}

// The character is built by hand as a child of a carrier node, which is enough for the rig to find
// it by event and tag without the full character template.
TEST_F(CameraRigTest, SpawnBindsCamerasAndRidesOnTheCarrier) {
    Node& carrier = t.scene().CreateNode("Carrier");
    Node& player = carrier.CreateChild("Character");
    // The tag and the core component are put on before the event. No frame runs between the
    // trigger and the checks, so the rig has to find and bind the player within the Trigger call.
    player.SetTag(std::string(TagName::Player));
    player.AddComponent<CharacterCore>();
    InGameEvents::Trigger(GameEventType::PlayerSpawned);
    // The rig becomes a sibling of the player, not its child: it rides with the carrier and does
    // not inherit the player's own local movement.
    EXPECT_EQ(rigNode->Parent(), &carrier);
    EXPECT_EQ(Count("SuccessCameraInit"), 1);
    for (VirtualCamera* cam : {rig->PlayerCam(), rig->DivingCam(), rig->NormalResultCam(), rig->StageEnterCam(), rig->StageFinishCam()}) {
        EXPECT_EQ(cam->follow.Get(), &player);
    }
    // Death makes the running camera let go of the player while the diving camera keeps its
    // target, so the two are checked separately.
    InGameEvents::Trigger(GameEventType::PlayerDeath);
    EXPECT_TRUE(rig->PlayerCam()->follow.Empty());
    EXPECT_EQ(rig->DivingCam()->follow.Get(), &player);
}

// The expected place is the default plus the phase's number times the step. Known counts as 2 and
// Obscure as 1, so with a default of 10 and a step of 0.5 Known would stand at 11 and Obscure at
// 10.5.
TEST_F(CameraRigTest, PhaseStepsMoveTheRunningCameraBackAndTiltIt) {
    const float dis0 = rig->PlayerCameraDefaultDis();
    const float rot0 = rig->PlayerCameraDefaultRotX();
    const float addDis = GameSetting::Character().AdditionalCameraDisPerPopularityPhase();
    const float addRot = GameSetting::Character().AdditionalCameraRotXPerPopularityPhase();
    // With a step of zero the distance checks below would pass even if the camera never moved.
    ASSERT_GT(addDis, 0.0f);
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Known;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    // The wait has to outlast the tween, otherwise the values are read in the middle of the move.
    t.Seconds(0.35);
    EXPECT_NEAR(Distance(), dis0 + 2.0f * addDis, 1e-3f);
    EXPECT_NEAR(Pitch(), rot0 + 2.0f * addRot, 1e-2f);

    // A quick up and down: the tweens restart and end at the last phase.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Rockstar;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    // These frames let the camera leave its Known position, so the next tween starts from an
    // in-between value. The end must still be the default plus one step, with nothing left over
    // from the broken-off move.
    t.Frames(3);
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Obscure;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    t.Seconds(0.35);
    EXPECT_NEAR(Distance(), dis0 + addDis, 1e-3f);
    EXPECT_NEAR(Pitch(), rot0 + addRot, 1e-2f);

    // A notice that keeps the phase changes nothing.
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    t.Seconds(0.35);
    EXPECT_NEAR(Distance(), dis0 + addDis, 1e-3f);
    EXPECT_NEAR(Pitch(), rot0 + addRot, 1e-2f);
}

// Two phase changes delivered in one step, before the first tween moved the camera: the last
// phase's distance and pitch win, also when the last one asks for where the camera stood.
TEST_F(CameraRigTest, TwoPhaseChangesInOneStepEndAtTheLastPhase) {
    // The defaults are read once, before any phase change, and serve as the fixed base for all
    // four cases.
    const float dis0 = rig->PlayerCameraDefaultDis();
    const float rot0 = rig->PlayerCameraDefaultRotX();
    const float addDis = GameSetting::Character().AdditionalCameraDisPerPopularityPhase();
    const float addRot = GameSetting::Character().AdditionalCameraRotXPerPopularityPhase();
    const struct {
        PopularityPhase first, second;
    } cases[] = {{PopularityPhase::Obscure, PopularityPhase::Unknown},
                 {PopularityPhase::Famous, PopularityPhase::Known},
                 {PopularityPhase::Rockstar, PopularityPhase::Rockstar},
                 {PopularityPhase::Known, PopularityPhase::Unknown}};
    for (const auto& c : cases) {
        // Each case starts from a settled Unknown camera. The assertion after the wait stops the
        // test if the previous case left an offset behind, since the later numbers would then mean
        // nothing.
        CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
        InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
        t.Seconds(0.35);
        ASSERT_NEAR(Distance(), dis0, 1e-3f);
        CharacterPopularity::CurrentPopularityPhase = c.first;
        InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
        CharacterPopularity::CurrentPopularityPhase = c.second;
        InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
        t.Seconds(0.35);
        // The enum value is the number of steps. A case ending in Known expects the default plus
        // two steps, and one ending in Unknown expects the default itself.
        const float p = static_cast<float>(static_cast<int>(c.second));
        EXPECT_NEAR(Distance(), dis0 + p * addDis, 1e-3f) << static_cast<int>(c.first) << " then " << p;
        EXPECT_NEAR(Pitch(), rot0 + p * addRot, 1e-2f) << static_cast<int>(c.first) << " then " << p;
    }
}

TEST_F(CameraRigTest, TurnLoosensSideDampingAndTheEndRestoresItForGood) {
    FramingBody* body = rig->PlayerCam()->Body();
    const float x0 = rig->PlayerCamDefaultXDamping();
    // If the default were zero, loosened and restored damping would look the same and the test
    // would prove nothing.
    ASSERT_GT(x0, 0.0f);
    InGameEvents::Trigger(GameEventType::StartPlayerTurn);
    // Long enough for the damping tween to run out, so the value read is its end and not a point
    // on the way.
    t.Seconds(0.55);
    EXPECT_NEAR(body->xDamping, 0.0f, 1e-4f);
    // A short turn: it ends while the damping tween still runs.
    InGameEvents::Trigger(GameEventType::StartPlayerTurn);
    t.Seconds(0.1);
    InGameEvents::Trigger(GameEventType::EndPlayerTurn);
    // Read with no frame after the event: the end of a turn restores the damping at once instead
    // of easing it back.
    EXPECT_FLOAT_EQ(body->xDamping, x0);
    // This wait covers what was left of the interrupted tween. If ending the turn did not stop
    // that tween, it would pull the damping down to zero again during this time.
    t.Seconds(0.5);
    EXPECT_FLOAT_EQ(body->xDamping, x0);
}

TEST_F(CameraRigTest, FinaleSwitchesCamerasWithTheirBlends) {
    // Makes the running camera live first. Without this frame the diving camera would be the
    // brain's first choice and there would be nothing to blend from.
    t.Frames(1);
    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    // The nodes are switched and the blend is set inside the Trigger call. The brain only notices
    // on the next frame, so the new blend time must already be in place by then.
    EXPECT_TRUE(rig->DivingCam()->GetNode().ActiveSelf());
    EXPECT_FALSE(rig->PlayerCam()->GetNode().ActiveSelf());
    EXPECT_EQ(brain->defaultBlend.style, CameraBlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.6f);
    t.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->DivingCam());
    EXPECT_TRUE(brain->IsBlending());

    InGameEvents::Trigger(GameEventType::ReachStage);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.8f);
    t.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->StageEnterCam());

    InGameEvents::Trigger(GameEventType::ReachStageFinishPos);
    t.Seconds(0.7);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->StageEnterCam()) << "the finishing camera waits 0.8 s";
    // Together with the 0.7 s above this makes 0.9 s since the event, just past the 0.8 s delay.
    t.Seconds(0.2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->StageFinishCam());
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.2f);
    // The sway from 1.4 s: to +16 degrees of yaw in one second, then between -16 and +16.
    Node& finish = rig->StageFinishCam()->GetNode();
    // This brings the time since the event to 0.7 + 0.2 + 1.5 = 2.4 s. The sway starts at 1.4 s
    // and needs one second to its first end, so the yaw is read right at the +16 degree peak.
    t.Seconds(1.5);
    // DeltaAngle gives the signed turn from zero, so a yaw stored as 344 degrees reads as -16 and
    // can be compared with the limits.
    EXPECT_NEAR(math::DeltaAngle(0.0f, finish.LocalEulerAngles().y), 16.0f, 0.5f);
    float lowest = 0.0f;
    // The frames must cover the swing to the far side. Each one checks that the yaw stays within
    // the limit, with 0.01 spare for rounding, and the lowest value shows that the other end was
    // reached.
    for (int i = 0; i < 240; ++i) {
        t.Frames(1);
        const float yaw = math::DeltaAngle(0.0f, finish.LocalEulerAngles().y);
        EXPECT_LE(std::fabs(yaw), 16.01f);
        lowest = std::min(lowest, yaw);
    }
    EXPECT_NEAR(lowest, -16.0f, 0.5f);
}

// The camera is moved by hand on all three axes after the level start. The area must take over
// height and depth but keep its own sideways place, so the shift of 3 in x must not show up.
TEST_F(CameraRigTest, MovableAreaFollowsTheCameraForwardAndUpFromLevelStart) {
    Node& areaNode = *rigNode->Find("MovableAreaProd");
    const float x = areaNode.LocalPosition().x;
    InGameEvents::Trigger(GameEventType::LevelStart);
    Node& cam = rig->PlayerCam()->GetNode();
    cam.SetLocalPosition(cam.LocalPosition() + Vec3{3.0f, 1.0f, 5.0f});
    t.Frames(1);
    EXPECT_NEAR(areaNode.LocalPosition().x, x, 1e-4f);
    EXPECT_NEAR(areaNode.LocalPosition().y, cam.LocalPosition().y, 1e-4f);
    EXPECT_NEAR(areaNode.LocalPosition().z, cam.LocalPosition().z, 1e-4f);
}

// The creative build: its own running camera (straight behind or at about 45 degrees), its own
// movable area and finale cameras; popularity never moves the camera.
struct CreativeAngleCase {
    // Written into the settings as the camera angle and also used as the end of the test's name,
    // so it must be unique among the cases and made of plain letters and digits.
    const char* angle;
    const char* runningCamera;
    const char* otherRunningCamera;
};

class CreativeCameraRigTest : public CameraRigTest, public ::testing::WithParamInterface<CreativeAngleCase> {
protected:
    // Calls the base fixture directly and leaves out CameraRigTest::SetUp, which would build a rig
    // from the normal settings. LoadSettings has to run first because it creates the overlay
    // folder that the edited file goes into; the settings are then loaded a second time to pick
    // that file up.
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadSettings(nlohmann::json::object());
        std::ifstream shipped(test::ShippedAssets() / "settings" / "GeneralSetting.json");
        nlohmann::json general = nlohmann::json::parse(shipped);
        general["_isCreative"] = true;
        general["_creativeCamAngle"] = GetParam().angle;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadSettings reads it.
        std::ofstream(overlay / "settings" / "GeneralSetting.json") << general.dump();
        const std::vector<std::string> faults = GameSetting::LoadSettings().Lines();
        ASSERT_TRUE(faults.empty()) << faults.front();
        // Proves that the overlay file took effect before the rig is built; otherwise the test
        // would examine the normal camera set.
        ASSERT_TRUE(GameSetting::General().IsCreative());
        BuildRig();
    }
    // The name must exist in the rig, since the found node is used without a check.
    VirtualCamera* Cam(const char* name) const { return rigNode->Find(name)->GetComponent<VirtualCamera>(); }
};

TEST_P(CreativeCameraRigTest, UsesTheCreativeSetAndIgnoresPopularity) {
    const CreativeAngleCase& c = GetParam();
    EXPECT_EQ(rig->PlayerCam(), Cam(c.runningCamera));
    EXPECT_EQ(rig->DivingCam(), Cam("DivingCamCreative"));
    EXPECT_EQ(rig->NormalResultCam(), Cam("NormalResultCamCreative"));
    EXPECT_EQ(rig->StageEnterCam(), Cam("StageEnterCamCreative"));
    EXPECT_EQ(rig->StageFinishCam(), Cam("StageFinishCamCreative"));
    EXPECT_TRUE(rigNode->Find(c.runningCamera)->ActiveSelf());
    // The creative diving camera is off as well, although it is the chosen one: it waits for the
    // goal event. The other running camera must be off too, or two creative cameras would compete.
    for (const char* off : {c.otherRunningCamera, "PlayerCamProd", "DivingCamProd", "NormalResultCamProd", "StageEnterCamProd",
                            "StageFinishCamProd", "DivingCamCreative", "MovableAreaProd"}) {
        EXPECT_FALSE(rigNode->Find(off)->ActiveSelf()) << off;
    }
    Node& area = *rigNode->Find("MovableAreaCreative");
    EXPECT_TRUE(area.ActiveSelf());
    EXPECT_EQ(area.GetComponent<CameraMovableArea>()->TargetCam(), rig->PlayerCam());
    t.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->PlayerCam());

    const float distance = rig->PlayerCam()->Body()->cameraDistance;
    const float pitch = rig->PlayerCam()->GetNode().LocalEulerAngles().x;
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Rockstar;
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
    // Longer than the 0.35 s in which the normal rig finishes its move, so a camera that did react
    // to the phase would show it here.
    t.Seconds(0.4);
    EXPECT_FLOAT_EQ(rig->PlayerCam()->Body()->cameraDistance, distance);
    EXPECT_NEAR(rig->PlayerCam()->GetNode().LocalEulerAngles().x, pitch, 1e-3f);

    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.8f) << "the creative goal blend is slower";
    t.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), Cam("DivingCamCreative"));
}

// The two cases swap the creative cameras, so each is checked once as the running one and once as
// the one left off. The function at the end names the tests after the angle instead of a number.
INSTANTIATE_TEST_SUITE_P(Angles, CreativeCameraRigTest,
                         ::testing::Values(CreativeAngleCase{"Front", "PlayerCamCreativeFront", "PlayerCamCreativeAngle"},
                                           CreativeAngleCase{"AngleAbout45", "PlayerCamCreativeAngle", "PlayerCamCreativeFront"}),
                         [](const ::testing::TestParamInfo<CreativeAngleCase>& info) { return std::string(info.param.angle); });

// The child starts with a world scale of (2, 1, 1) from its parent. When the parent changes to (4,
// 0.5, 3), the child's local scale has to become (0.5, 2, 1/3) for the products to come out as (2,
// 1, 1) again.
TEST(FixedScaleTest, UndoesScalingAddedByParentsLater) {
    TestRuntime t;
    Node& parent = t.scene().CreateNode("Parent");
    parent.SetLocalScale(Vec3{2.0f, 1.0f, 1.0f});
    Node& child = parent.CreateChild("Child");
    child.AddComponent<FixedScale>();
    // Gives the component a frame to take the starting scale before the parent changes; the second
    // frame below lets it correct the child.
    t.Frames(1);
    parent.SetLocalScale(Vec3{4.0f, 0.5f, 3.0f});
    t.Frames(1);
    const Vec3 world = child.LossyScale();
    EXPECT_NEAR(world.x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.y, 1.0f, 1e-4f);
    EXPECT_NEAR(world.z, 1.0f, 1e-4f);
}

} // namespace
} // namespace encore::test
