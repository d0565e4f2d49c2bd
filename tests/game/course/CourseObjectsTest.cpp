// Course objects besides doors: items, rivals and their patrols, coins, diamonds and spawners,
// onlookers, the fading component, portals and the dead zone.
#include "tests/game/course/CourseFixture.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/TemplatePool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/CharacterPopularity.h"
#include "game/course/AudienceThrowObject.h"
#include "game/character/CharacterCore.h"
#include "game/course/CoinController.h"
#include "game/course/CreaItemLift.h"
#include "game/course/CoinSpawner.h"
#include "game/course/DeadZone.h"
#include "game/course/Diamond.h"
#include "game/course/InteractiveCharPatrol.h"
#include "game/course/ObjectVanish.h"
#include "game/course/PopularityItem.h"
#include "game/course/Portal.h"
#include "game/course/RivalMusician.h"
#include "game/course/SegmentAudience.h"

#include <algorithm>
#include <memory>
#include <set>

namespace encore::test {
namespace {

using nlohmann::json;

// A child node with a particle system that does not play on awake, so when a test finds it
// playing, something after the spawn must have started it.
json Effect(const std::string& name) {
    return {{"name", name}, {"components", json::array({{{"type", "ParticleSystem"}, {"_playOnAwake", false}}})}};
}

// Each test writes its templates, calls Start() and then spawns them. Most contacts are delivered
// by hand through SendTriggerEnter, so they need no physics step and happen at an exact moment.
class CourseObjectsTest : public CourseFixture {
protected:
    /// A collider on the player layer, as the character's body.
    Collider& PlayerBody() {
        // Each call makes another node, so two calls in one test stand for two separate bodies.
        // Layer 9 is also the layer the runner templates below give their colliders.
        Node& body = t.scene().CreateNode("Body");
        body.SetLayer(9);
        body.SetTag("Player");
        return body.AddComponent<SphereCollider>();
    }
};

// Calls OnPicked directly, without a runner, to check what the pick alone does to the tweens, the
// model, the glow, the trigger volume and the haptics.
TEST_F(CourseObjectsTest, PickedItemHidesItsModelWhereItStoodAndIsSpent) {
    WriteTemplate("TItem", {{"tag", "GoodItem"},
                            {"rotation", {0, 30, 0}},
                            {"components", json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}},
                                                        {{"type", "GoodItem"}, {"_itemModel", "Model"}, {"_idleEffect", "Glow:ParticleSystem"}, {"_popularityValue", 0}}})},
                            {"children", json::array({{{"name", "Model"}}, Effect("Glow")})}});
    Start();
    Node* node = Spawn("TItem");
    auto* item = node->GetComponent<GoodItem>();
    // The template leaves the glow off, so it is started here; otherwise the later check that it
    // no longer plays would pass without the item stopping anything.
    node->Find("Glow")->GetComponent<ParticleSystem>()->Play();
    t.Seconds(0.5);
    EXPECT_TRUE(item->RotateTween().IsPlaying());
    EXPECT_TRUE(item->MoveYTween().IsPlaying());
    // Taken right before the pick while the bobbing tween runs. The same height five frames after
    // the pick shows that the vertical movement has ended too, not just the rotation.
    const float y = node->Find("Model")->LocalPosition().y;
    EXPECT_GT(y, 0.0f);
    EXPECT_EQ(item->PopularityValue(), 0);
    item->OnPicked();
    EXPECT_FALSE(item->RotateTween().IsActive());
    EXPECT_FALSE(node->Find("Model")->ActiveSelf());
    EXPECT_FALSE(node->Find("Glow")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(node->GetComponent<BoxCollider>()->Enabled()) << "a picked item's volume is switched off";
    t.Frames(5);
    EXPECT_FLOAT_EQ(node->Find("Model")->LocalPosition().y, y);
    EXPECT_EQ(haptics->played, (std::vector<HapticFeedback>{HapticFeedback::MediumImpact}));
}

// A runner that walks through an item, back out and through it again gains its value once: the
// first pick switches the item's volume off (as doors, rivals and coins do).
TEST_F(CourseObjectsTest, ReenteringAPickedItemAppliesItOnce) {
    // The box is 1 deep and the runner's capsule has a radius of 0.3, so z = -3 is clear of the
    // item and z = 0 is inside it.
    WriteTemplate("TItem", {{"tag", "GoodItem"},
                            {"components", json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {2, 2, 1}}},
                                                        {{"type", "GoodItem"}, {"_itemModel", "Model"}, {"_popularityValue", 4}}})},
                            {"children", json::array({{{"name", "Model"}}})}});
    // The body is kinematic, so gravity does not move it and the runner stays where SetPosition
    // puts it between the steps of the path.
    WriteTemplate("TRunner", {{"layer", 9},
                              {"components", json::array({{{"type", "RigidBody"}, {"_isKinematic", true}},
                                                          {{"type", "CapsuleCollider"}, {"_radius", 0.3}, {"_height", 1.8}},
                                                          {{"type", "CharacterCore"}}})}});
    Start();
    Spawn("TItem");
    Node* runner = Spawn("TRunner");
    // The path enters the volume three times, at each 0, and leaves it in between at -3.
    const float path[] = {-3.0f, 0.0f, -3.0f, 0.0f, -3.0f, 0.0f};
    for (float z : path) {
        runner->SetPosition(Vec3(0.0f, 0.0f, z));
        t.Frames(3);
    }
    // The haptic pulses serve as the counter: a pick plays one MediumImpact, so a second pick
    // would make the list two entries long.
    EXPECT_EQ(haptics->played, (std::vector<HapticFeedback>{HapticFeedback::MediumImpact})) << "picked once";
}

// A supporter on a patrol of four check points, the first and third switched off
// (tests/fixtures/course/Patrol.json); `enabled`: it walks them.
json PatrolTemplate(bool enabled) {
    // The index relies on the fixture listing the component that reads _enablePatrol first;
    // reordering the components in Patrol.json would put the key on the wrong one.
    json patrol = CourseJson("Patrol");
    patrol["components"][0]["_enablePatrol"] = enabled;
    return patrol;
}

// Follows the patrol through its target check points first, then examines a single leg for timing,
// facing and a stop halfway.
TEST_F(CourseObjectsTest, PatrolWalksTheActiveCheckPointsInChildOrder) {
    WriteTemplate("TPatrol", PatrolTemplate(true));
    Start();
    Node* root = Spawn("TPatrol");
    auto* patrol = root->GetComponent<InteractiveCharPatrol>();
    Node* model = root->Find("Model");
    Node* points = root->Find("Points");
    // Spawning alone does not start the walk: there is no target until StageLoaded is triggered.
    EXPECT_EQ(patrol->CurrentCheckPoint(), nullptr);
    InGameEvents::Trigger(GameEventType::StageLoaded);
    // The first leg goes to the first child, inactive or not; then only active ones, wrapping.
    std::vector<std::string> visited;
    // Starts as null so that the first target counts as a change and is recorded; from then on
    // only a change of target adds a name.
    Node* last = nullptr;
    // Six seconds at 60 frames each. With legs of 1 s that gives six targets, which is the length
    // of the list expected below.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        if (patrol->CurrentCheckPoint() != last) {
            last = patrol->CurrentCheckPoint();
            visited.push_back(last->Name());
        }
        t.Frames(1);
    }
    // P0 appears only as the opening target and P2 not at all, since both are switched off; after
    // P3 the walk wraps to P1, the first active point.
    EXPECT_EQ(visited, (std::vector<std::string>{"P0", "P1", "P3", "P1", "P3", "P1"}));
    (void)points;
    // Each leg lasts distance(patrol node, target) x 0.1 = 1 s, even the 14 m diagonal legs.
    while (patrol->CurrentCheckPoint()->Name() != "P3") t.Frames(1);
    // The loop above ends on the frame in which P3 becomes the target, so this is the model's
    // position at the start of that leg.
    const Vec3 from = model->Position();
    // Thirty frames are 0.5 s, half of the 1 s leg.
    t.Frames(30);
    // P3 stands at (-10, 0, 0). The tolerance of 0.5 m below covers about two frames of a 14 m
    // leg, which moves roughly 0.23 m per frame.
    const Vec3 halfway = (from + Vec3(-10.0f, 0.0f, 0.0f)) * 0.5f;
    EXPECT_LT(math::Distance(model->Position(), halfway), 0.5f);
    // Looking towards the target about the vertical axis.
    EXPECT_GT(math::Dot(model->Forward(), math::Normalized(Vec3(-10.0f, 0.0f, 0.0f) - from)), 0.99f);
    // Stopped in the middle of a leg on purpose: with half the way still to go, a walk that went
    // on would move the model by metres in the next 20 frames.
    patrol->StopPatrol();
    const Vec3 stopped = model->Position();
    t.Frames(20);
    EXPECT_FALSE(patrol->IsPatrolling());
    EXPECT_LT(math::Distance(model->Position(), stopped), 1e-5f);
}

// Uses the same fixture with the patrol switched off, so the reaction to a touch is checked on a
// supporter that stands still.
TEST_F(CourseObjectsTest, TouchedSupporterTurnsAboutDisablesItsTriggerAndKnocks) {
    WriteTemplate("TStanding", PatrolTemplate(false));
    Start();
    Node* root = Spawn("TStanding");
    // Turns the whole supporter away from the world axes, so the later check compares the model
    // with its own root and not with a fixed world direction.
    root->SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    InGameEvents::Trigger(GameEventType::StageLoaded);
    auto* rival = root->GetComponent<RivalMusician>();
    EXPECT_EQ(rival->CharacterType(), InteractiveCharacterType::Supporter);
    EXPECT_EQ(rival->PopularityValue(), 0); // a negative entry counts as 0
    Node* hit = root->Find("Model/Hit");
    // The collider sits below the model while the rival is on the root, so whoever touches the
    // collider reaches the character by searching upwards for the interface.
    EXPECT_EQ(hit->GetComponentInParent<IInteractiveCharacter>(), rival);
    rival->OnCollisionPlayer(); // the patrol is off: StopPatrol is ignored, the rest happens
    // The model alone is turned: its forward is now the opposite of the root's, which keeps its
    // direction.
    EXPECT_LT(math::Distance(root->Find("Model")->Forward(), -root->Forward()), 1e-4f);
    EXPECT_FALSE(hit->GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(haptics->played, std::vector<HapticFeedback>{HapticFeedback::Failure});
}

// This coin is built as part of another template and not thrown by a spawner, so after its pick it
// is destroyed; a chest coin goes back to the pool instead.
TEST_F(CourseObjectsTest, CoinRaisesCoinPickedOnceRisesAndLeavesItsEffect) {
    WriteTemplate("TSparkle", {{"components", json::array({{{"type", "ParticleSystem"}, {"_playOnAwake", false}}})}});
    WriteTemplate("TCoin", CourseJson("Coin"));
    WriteTemplate("TShelf", {{"children", json::array({{{"name", "Coin"}, {"template", "TCoin"}, {"position", {0, 1, 0}}}})}});
    Start();
    Node* shelf = Spawn("TShelf");
    // A Ref reads empty once its node is destroyed, which lets the test ask after the coin when it
    // is gone.
    Ref<Node> coin(shelf->Find("Coin"));
    t.Frames(1);
    auto* controller = coin->GetComponent<CoinController>();
    EXPECT_TRUE(controller->RotateTween().IsPlaying());
    Collider& body = PlayerBody();
    Node& stranger = t.scene().CreateNode("Stranger"); // not on the player layer: ignored
    coin->SendTriggerEnter(stranger.AddComponent<BoxCollider>());
    EXPECT_EQ(Count("CoinPicked"), 0);
    coin->SendTriggerEnter(body);
    EXPECT_EQ(Count("CoinPicked"), 1);
    // The collider goes off in the same call as the pick, so the body cannot pick the coin again
    // while the mesh is still rising.
    EXPECT_FALSE(controller->Collider->Enabled());
    EXPECT_FALSE(controller->RotateTween().IsActive());
    t.Seconds(0.2);
    ASSERT_TRUE(coin);
    // The coin's node is at y = 1, so a mesh above 2 after 0.2 s has clearly left its place; the
    // effect further down appears near y = 3, where the rise ends.
    EXPECT_GT(coin->Find("Mesh")->Position().y, 2.0f);
    t.Seconds(0.2);
    EXPECT_FALSE(coin);
    // The effect carries its template's name, because WriteTemplate fills in a missing name with
    // the template's own.
    Node* sparkle = shelf->Find("TSparkle");
    ASSERT_NE(sparkle, nullptr); // a child of the coin's parent, where the mesh was
    EXPECT_NEAR(sparkle->Position().y, 3.0f, 0.05f);
    EXPECT_TRUE(sparkle->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(Count("CoinPicked"), 1);
}

// The shipped coin turns about its upright axis while it waits: its face stays on edge (the
// disc's axis level) all through the turn, and the turn does go round.
TEST_F(CourseObjectsTest, ShippedCoinSpinsUprightWithoutTipping) {
    // No template is written, so Spawn takes the coin from the shipped assets.
    Start();
    Node* coin = Spawn("Coin");
    ASSERT_NE(coin, nullptr);
    const Node* disc = coin->Find("Mesh/Disc");
    ASSERT_NE(disc, nullptr);
    float turned = 0.0f;
    // The disc's local y axis is the normal of its face. For a coin standing on edge this axis is
    // level, so its world y must stay 0.
    const Vec3 startFace = disc->Rotation() * Vec3(0.0f, 1.0f, 0.0f);
    for (int step = 0; step < 12; ++step) {
        // Twelve steps of 0.13 s sample about 1.5 s of the turn at different angles, so a tilt
        // that shows only in part of it is noticed.
        t.Seconds(0.13);
        const Vec3 face = disc->Rotation() * Vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(face.y, 0.0f, 1e-3f) << "step " << step << ": the disc tipped";
        // Keeps the largest angle from the starting direction. The clamp is needed because
        // rounding can push the dot product slightly past 1, where acos gives NaN.
        turned = std::max(turned, glm::degrees(std::acos(std::clamp(glm::dot(face, startFace), -1.0f, 1.0f))));
    }
    // A coin that only rocked a little about its start would stay below this angle.
    EXPECT_GT(turned, 90.0f);
}

// A pooled coin must come back with its collider on, its spin running and its mesh lowered again,
// although the pick changed all three.
TEST_F(CourseObjectsTest, APickedChestCoinIsThrownAgainAsBuilt) {
    WriteTemplate("TSparkle", {{"components", json::array()}});
    json coinTemplate = CourseJson("Coin");
    // Lifts the mesh off the origin of the coin, so a reset that simply zeroed the position would
    // not pass for the position as built.
    coinTemplate["children"][0]["position"] = {0, 0.8, 0};
    WriteTemplate("TCoin", coinTemplate);
    WriteTemplate("TChest", {{"components", json::array({{{"type", "CoinSpawner"}, {"_coinTemplate", "@TCoin"}}})}});
    Start();
    // Spawns a fresh chest, has it throw one coin and returns the coin that is in play, or null if
    // there is none.
    const auto throwOne = [&] {
        Ref<Node> chest(Spawn("TChest"));
        StartRoutine(*chest->GetComponent<CoinSpawner>(), chest->GetComponent<CoinSpawner>()->SpawnChest(1));
        t.Seconds(0.7); // landed
        // Thrown coins are roots of the scene. The ActiveSelf test passes over a coin that is
        // switched off because it has been returned to the pool.
        for (std::size_t i = 0; i < t.scene().RootCount(); ++i) {
            if (auto* c = t.scene().Root(i)->GetComponent<CoinController>(); c && c->GetNode().ActiveSelf()) return c;
        }
        // The cast gives both return statements of the lambda the same type, as its return type is
        // deduced.
        return static_cast<CoinController*>(nullptr);
    };
    CoinController* first = throwOne();
    ASSERT_NE(first, nullptr);
    Node* mesh = first->CoinMesh();
    first->GetNode().SendTriggerEnter(PlayerBody());
    // Long enough for the rise after the pick to end, which is when the coin leaves play.
    t.Seconds(0.4);
    EXPECT_FALSE(first->GetNode().ActiveSelf()); // back in the pool, not destroyed
    EXPECT_FALSE(first->GetNode().IsDestroyed());

    CoinController* again = throwOne();
    // The same address proves reuse; a newly built coin would pass the checks below without any
    // reset having happened. It also keeps the mesh pointer taken earlier valid.
    ASSERT_EQ(again, first);
    EXPECT_TRUE(again->Collider->Enabled());
    EXPECT_TRUE(again->RotateTween().IsPlaying());
    EXPECT_LT(math::Distance(mesh->LocalPosition(), Vec3(0.0f, 0.8f, 0.0f)), 1e-4f); // risen no more
    again->GetNode().SendTriggerEnter(PlayerBody());
    EXPECT_EQ(Count("CoinPicked"), 2);
}

// The movement keeps to the first owner even though a later call replaces the stored one.
TEST_F(CourseObjectsTest, DiamondFollowsItsFirstOwnerAndStopsWhenPicked) {
    WriteTemplate("TDiamond", CourseJson("Diamond"));
    Start();
    Node* node = Spawn("TDiamond");
    auto* diamond = node->GetComponent<Diamond>();
    EXPECT_LT(math::Distance(node->Up(), Vec3(0.0f, 1.0f, 0.0f)), 1e-4f); // stood upright
    Node& first = t.scene().CreateNode("First");
    // The two owners lie on different axes and far away, so the direction of travel tells which
    // one is followed and the diamond does not arrive during the test.
    first.SetPosition(Vec3(0.0f, 0.0f, 100.0f));
    Node& second = t.scene().CreateNode("Second");
    second.SetPosition(Vec3(100.0f, 0.0f, 0.0f));
    diamond->SetAttractOwner(&first);
    diamond->SetAttractOwner(&second);
    // The field holds the latest owner, while the positions checked below show movement along z
    // only, towards the first.
    EXPECT_EQ(diamond->AttractOwner.Get(), &second);
    t.Seconds(1.0);
    EXPECT_NEAR(node->Position().x, 0.0f, 1e-3f);
    // About 6 m in one second. At that speed the ten frames after the pick would cover 1 m, so the
    // check for standing still is a real one.
    EXPECT_NEAR(node->Position().z, 6.0f, 0.2f);
    node->SendTriggerEnter(PlayerBody());
    EXPECT_EQ(Count("CoinPicked"), 1);
    EXPECT_FALSE(diamond->IsAttracting());
    EXPECT_EQ(diamond->AttractOwner.Get(), nullptr);
    EXPECT_FALSE(node->Find("Gem")->ActiveSelf());
    EXPECT_TRUE(node->Find("Shine")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(haptics->played, std::vector<HapticFeedback>{HapticFeedback::MediumImpact});
    const Vec3 at = node->Position();
    t.Frames(10);
    EXPECT_LT(math::Distance(node->Position(), at), 1e-5f);
    EXPECT_FALSE(node->IsDestroyed()); // the diamond stays, hidden
}

TEST_F(CourseObjectsTest, ChestCoinsArePickableOnlyOnceLandedAndTheSpawnerGoesAfterFiveSeconds) {
    WriteTemplate("TSparkle", {{"components", json::array()}});
    WriteTemplate("TCoin", CourseJson("Coin"));
    WriteTemplate("TChest", {{"position", {0, 0, 0}},
                             {"components", json::array({{{"type", "CoinSpawner"}, {"_spawnParticle", "Fx:ParticleSystem"}, {"_coinTemplate", "@TCoin"}}})},
                             {"children", json::array({Effect("Fx")})}});
    Start();
    // The empty chest comes first: the coins are gathered from all roots of the scene, active or
    // not, and coins left by an earlier pass would be counted too.
    for (const int count : {0, 3}) {
        SCOPED_TRACE(count);
        Ref<Node> chest(Spawn("TChest"));
        auto* spawner = chest->GetComponent<CoinSpawner>();
        ParticleSystem* fx = chest->Find("Fx")->GetComponent<ParticleSystem>();
        // The routine runs up to its first wait inside this call, so the effect and the first coin
        // can be checked without advancing a frame.
        StartRoutine(*spawner, spawner->SpawnChest(count));
        EXPECT_EQ(fx->IsPlaying(), count > 0);
        std::vector<CoinController*> coins;
        for (std::size_t i = 0; i < t.scene().RootCount(); ++i) {
            if (auto* c = t.scene().Root(i)->GetComponent<CoinController>()) coins.push_back(c);
        }
        if (count > 0) {
            // An assertion that ends the test, because the lines below index into the list.
            ASSERT_EQ(coins.size(), 1u); // one coin per 0.05 s
            EXPECT_FALSE(coins[0]->Collider->Enabled());
            t.Seconds(0.3);
            EXPECT_FALSE(coins[0]->Collider->Enabled()); // still in the air
            EXPECT_GT(coins[0]->GetNode().Position().y, 0.5f);
            t.Seconds(0.4);
            EXPECT_TRUE(coins[0]->Collider->Enabled());
            EXPECT_NEAR(coins[0]->GetNode().Position().y, 0.0f, 1e-3f);
            EXPECT_LE(std::abs(coins[0]->GetNode().Position().x), 3.0f);
            EXPECT_FALSE(fx->IsPlaying());
        }
        // The spawner goes 5 s after its last coin left (0.05 s apart).
        const double elapsed = count > 0 ? 0.7 : 0.0;
        // Stops 0.1 s short of the end. For three coins that is 5.0 + 0.15 - 0.7 - 0.1 = 4.35 s
        // more, 5.05 s in total, with the removal due at 5.15 s; for none it is 4.9 s of 5.0 s.
        t.Seconds(5.0 + 0.05 * count - elapsed - 0.1);
        EXPECT_TRUE(chest);
        t.Seconds(0.2);
        EXPECT_FALSE(chest);
    }
}

// Follows the same four fragments through three bursts, to show that they are reused, reset and
// not destroyed along with the spawner that held them.
TEST_F(CourseObjectsTest, RadialFragmentsFlyInTheXYPlaneAndVanish) {
    WriteTemplate("TFragment", {{"components", json::array({{{"type", "CoinEffectFragment"}},
                                                            {{"type", "RigidBody"}, {"_useGravity", false}},
                                                            {{"type", "MeshRenderer"}, {"_mesh", "Cube"}},
                                                            {{"type", "ObjectVanish"}}})}});
    WriteTemplate("TBurst", {{"components", json::array({{{"type", "CoinSpawner"}, {"_coinEffectFragmentTemplate", "@TFragment"}}})}});
    Start();
    Ref<Node> burst(Spawn("TBurst"));
    burst->GetComponent<CoinSpawner>()->SpawnRadial(4);
    ASSERT_EQ(burst->ChildCount(), 4u);
    // Held as Refs so that a fragment destroyed together with its burst would read empty below.
    std::vector<Ref<Node>> fragments;
    for (std::size_t i = 0; i < 4; ++i) fragments.emplace_back(burst->Child(i));
    EXPECT_NEAR(fragments[0]->LocalScale().x, 2.5f, 1e-5f);
    t.Seconds(0.5);
    // The radial burst spreads in x and y only; gravity is off in the template, and z stays at the
    // spawner's 0.
    for (const auto& f : fragments) EXPECT_NEAR(f->Position().z, 0.0f, 1e-3f);
    t.Seconds(1.6); // visible for 1 s, fades over 1 s, then back to the pool (switched off)
    for (const auto& f : fragments) EXPECT_FALSE(f->ActiveSelf());
    EXPECT_TRUE(burst);

    // A second burst takes the same fragments, looking and sized as built.
    Ref<Node> next(Spawn("TBurst"));
    // The first burst still exists here and its faded fragments are still its children, so the
    // second has to take them over from it.
    next->GetComponent<CoinSpawner>()->SpawnRadial(4);
    ASSERT_EQ(next->ChildCount(), 4u);
    EXPECT_EQ(burst->ChildCount(), 0u);
    for (const auto& f : fragments) {
        EXPECT_EQ(f->Parent(), next.Get());
        EXPECT_TRUE(f->ActiveInHierarchy());
        EXPECT_NEAR(f->LocalScale().x, 2.5f, 1e-5f);
        // The fade ended with the fragment transparent, so full alpha shows that the material was
        // restored on reuse.
        EXPECT_EQ(f->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a, 1.0f);
    }
    // The first burst is now 0.5 + 1.6 + 3.0 = 5.1 s old and gone, the second only 3 s old and
    // still there, with its fragments already faded.
    t.Seconds(3.0);
    EXPECT_FALSE(burst);
    for (const auto& f : fragments) EXPECT_TRUE(f); // they belong to the second burst now
    t.Seconds(3.0);
    EXPECT_FALSE(next);
    // The spawner gave its faded fragments back before it went: a third burst builds none.
    for (const auto& f : fragments) {
        ASSERT_TRUE(f);
        // No parent and switched off is the state of a fragment resting in the pool; had it stayed
        // a child, it would have gone with the burst.
        EXPECT_EQ(f->Parent(), nullptr);
        EXPECT_FALSE(f->ActiveSelf());
    }
    Ref<Node> third(Spawn("TBurst"));
    third->GetComponent<CoinSpawner>()->SpawnRadial(4);
    for (const auto& f : fragments) EXPECT_EQ(f->Parent(), third.Get());
}

TEST_F(CourseObjectsTest, VanishWithoutRenderersNeverDestroys) {
    WriteTemplate("TGhost", {{"components", json::array({{{"type", "ObjectVanish"}}})}});
    Start();
    Ref<Node> ghost(Spawn("TGhost"));
    // The two times add up to 1 s, so the 3 s that follow leave plenty of room for a removal that
    // must not happen on a node with nothing to fade.
    ghost->GetComponent<ObjectVanish>()->Vanish(0.5f, 0.5f, true);
    t.Seconds(3.0);
    EXPECT_TRUE(ghost);
}

// Builds a new onlooker for each round, lets it idle, sets the phase and then starts the reaction,
// checking the clip, the effect and, for Unknown, the thrown object.
TEST_F(CourseObjectsTest, TheAudienceReactsToThePopularityPhase) {
    WriteTemplate("TAudience", CourseJson("SegmentAudience"));
    Start();
    struct Case {
        PopularityPhase phase;
        std::vector<std::string> clips; // any of these; "Default" = the idle clip goes on
        const char* effect;
    };
    const Case cases[] = {
        {PopularityPhase::Unknown, {"Throw"}, "Skull"},
        {PopularityPhase::Obscure, {"Taunt", "Defeat"}, "Skull"},
        {PopularityPhase::Known, {"SingleWaving", "Default"}, "Star"},
        {PopularityPhase::Famous, {"Cheering", "Waving"}, "Heart"},
        {PopularityPhase::Rockstar, {"Dancing", "Victory"}, "Note"},
    };
    // The phase is static and outlives the fixture, so its value is kept before the loop starts to
    // change it.
    const PopularityPhase saved = CharacterPopularity::CurrentPopularityPhase;
    std::set<std::string> seen;
    for (const Case& c : cases) {
        // A phase may choose between two clips, so one round cannot show both. SetUp seeds the
        // random generator, which makes the choices repeat from run to run.
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(static_cast<int>(c.phase));
            // The template is inactive, so the clip player (added in code) is there when the
            // onlooker is created on activation.
            Node* node = Spawn("TAudience");
            auto& clips = node->AddComponent<ClipPlayer>();
            for (const char* name : {"Default", "Throw", "Taunt", "Defeat", "SingleWaving", "Cheering", "Waving", "Dancing", "Victory"}) {
                auto clip = std::make_shared<AnimationClip>();
                clip->name = name;
                // Longer than the 1.55 s for which a round is watched, so no clip reaches its end
                // before it is checked.
                clip->length = 5.0f;
                clips.AddClip(clip);
            }
            node->SetActive(true);
            auto* onlooker = node->GetComponent<SegmentAudience>();
            int shown = 0;
            // Counts the active models: the onlooker picks one of the three on creation and leaves
            // the others off.
            for (std::size_t i = 0; i < 3; ++i) shown += node->Find("Models")->Child(i)->ActiveSelf() ? 1 : 0;
            EXPECT_EQ(shown, 1);
            EXPECT_FALSE(node->Find("Throw")->ActiveSelf());
            t.Seconds(0.55); // the idle clip has started
            EXPECT_EQ(clips.CurrentClip(), "Default");
            // Set only after the idle check and right before the reaction starts, so the reaction
            // finds the phase of this case.
            CharacterPopularity::CurrentPopularityPhase = c.phase;
            StartRoutine(*onlooker, onlooker->StartReaction());
            t.Seconds(1.0);
            const std::string clip(clips.CurrentClip());
            seen.insert(clip);
            EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), clip), c.clips.end()) << clip;
            for (const char* fx : {"Skull", "Star", "Heart", "Note"}) {
                // Checks all four effects, so it also fails if a second one plays next to the
                // expected one.
                EXPECT_EQ(node->Find(fx)->GetComponent<ParticleSystem>()->IsPlaying(), std::string(fx) == c.effect) << fx;
            }
            if (c.phase == PopularityPhase::Unknown) {
                // Gives null unless the thrown object is still a direct child of the onlooker, so
                // the assertion below checks the parent as well.
                Node* thrown = onlooker->ThrowObjectComponent()->GetNode().Parent() == node ? &onlooker->ThrowObjectComponent()->GetNode() : nullptr;
                ASSERT_NE(thrown, nullptr);
                EXPECT_TRUE(thrown->ActiveSelf());
                EXPECT_FLOAT_EQ(clips.speed, 1.5f);
                EXPECT_GT(math::Length(thrown->GetComponent<RigidBody>()->Velocity()), 5.0f);
            }
            // The next round spawns the same template again, and its onlooker must start from idle
            // with a fresh clip player.
            Destroy(node);
        }
    }
    // Over six rounds each phase showed both of its possibilities at least once.
    for (const char* clip : {"Taunt", "Defeat", "SingleWaving", "Cheering", "Waving", "Dancing", "Victory"}) {
        EXPECT_TRUE(seen.count(clip)) << clip;
    }
    CharacterPopularity::CurrentPopularityPhase = saved;
}

// Unlike coins and items, a portal does not switch itself off: two entries by the same body run
// the event twice.
TEST_F(CourseObjectsTest, PortalHidesItsItemAndRunsItsEventOnEveryEntry) {
    WriteTemplate("TPortal", {{"components", json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}}, {{"type", "Portal"}, {"portalItem", "Item"}}})},
                              {"children", json::array({{{"name", "Item"}}})}});
    Start();
    Node* node = Spawn("TPortal");
    auto* portal = node->GetComponent<Portal>();
    int entered = 0;
    portal->OnEnter.AddListener([&] { ++entered; });
    Node& other = t.scene().CreateNode("NotPlayer");
    node->SendTriggerEnter(other.AddComponent<BoxCollider>());
    EXPECT_EQ(entered, 0);
    Collider& body = PlayerBody();
    node->SendTriggerEnter(body);
    node->SendTriggerEnter(body);
    EXPECT_EQ(entered, 2);
    // The item stays hidden after the second entry; entering again does not toggle it back.
    EXPECT_FALSE(node->Find("Item")->ActiveSelf());
}

// A gate's wired chest gets its coins ready while the gate is built: every gate adds a chest's
// worth to the pool, and entering the gates throws coins without building one.
TEST_F(CourseObjectsTest, AChestGateHasItsCoinsInThePoolOnceBuilt) {
    constexpr int kChestCoins = 3;
    WriteTemplate("TSparkle", {{"components", json::array()}});
    WriteTemplate("TCoin", CourseJson("Coin"));
    // The wiring as it stands in a template: on entry, call SpawnChest with 3 on the CoinSpawner
    // of the child named Spawner.
    const json call = {{"_target", "Spawner:CoinSpawner"}, {"_operation", "SpawnChest"}, {"_argument", kChestCoins}};
    WriteTemplate("TGate", {{"components", json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}},
                                                        {{"type", "Portal"}, {"OnEnter", {{"_calls", json::array({call})}}}}})},
                            {"children", json::array({{{"name", "Spawner"},
                                                       {"components", json::array({{{"type", "CoinSpawner"}, {"_coinTemplate", "@TCoin"}}})}}})}});
    Start();
    const TemplatePool& pool = t.runtime.GetService<TemplatePool>();
    std::vector<Node*> gates;
    for (int g = 1; g <= 2; ++g) {
        gates.push_back(Spawn("TGate"));
        // Nothing has entered a gate yet, so all coins are free: 3 after the first gate and 6
        // after the second. A shared stock of 3 would run short when both chests open.
        EXPECT_EQ(pool.FreeCount("TCoin"), static_cast<std::size_t>(g * kChestCoins)) << "after gate " << g;
    }
    for (Node* gate : gates) gate->SendTriggerEnter(PlayerBody());
    // Three coins leave 0.05 s apart, so one second is ample for both chests to throw all of
    // theirs.
    t.Seconds(1.0);
    // The total is still the 6 coins made while the gates were built; one more would mean that a
    // coin had to be built during play.
    EXPECT_EQ(pool.InstanceCount("TCoin"), static_cast<std::size_t>(2 * kChestCoins)) << "no coin built while running";
    // Nobody picks the thrown coins, so none has returned to the pool by now.
    EXPECT_EQ(pool.FreeCount("TCoin"), 0u) << "every coin thrown";
}

TEST_F(CourseObjectsTest, DeadZoneKillsTheCharacterOnce) {
    WriteTemplate("TPit", {{"layer", 12}, {"components", json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}}, {{"type", "DeadZone"}, {"_deathForce", {0, 5, 0}}}})}});
    // The collider is on a child and the CharacterCore on the root, so the zone has to find the
    // character from the part of the body that touched it.
    WriteTemplate("TRunner", {{"components", json::array({{{"type", "CharacterCore"}}})},
                              {"children", json::array({{{"name", "Body"}, {"layer", 9}, {"components", json::array({{{"type", "CapsuleCollider"}}})}}})}});
    Start();
    Node* pit = Spawn("TPit");
    Node* runner = Spawn("TRunner");
    Collider& body = *runner->Find("Body")->GetComponent<Collider>();
    Node& rock = t.scene().CreateNode("Rock"); // not a character: nothing happens
    pit->SendTriggerEnter(rock.AddComponent<BoxCollider>());
    EXPECT_EQ(Count("PlayerDeath"), 0);
    pit->SendTriggerEnter(body);
    pit->SendTriggerEnter(body); // the falling body touches again
    EXPECT_EQ(Count("PlayerDeath"), 1);
    // Death also takes the controls away from the player.
    EXPECT_FALSE(runner->GetComponent<CharacterCore>()->AllowUserInput());
}

TEST_F(CourseObjectsTest, ItemLiftStaysPutOutsideCreativeMode) {
    // Before starts inactive and After active, the reverse of what is expected, so the first two
    // checks prove that the lift sets both itself when it is created.
    WriteTemplate("TLift", {{"position", {0, 2, 0}},
                            {"components", json::array({{{"type", "CreaItemLift"}, {"_triggerEventType", "LevelStart"}, {"_beforeItems", "Before"}, {"_afterItems", "After"}}})},
                            {"children", json::array({{{"name", "Before"}, {"active", false}}, {{"name", "After"}}})}});
    Start();
    Node* lift = Spawn("TLift");
    EXPECT_TRUE(lift->Find("Before")->ActiveSelf());
    EXPECT_FALSE(lift->Find("After")->ActiveSelf());
    EXPECT_FLOAT_EQ(lift->GetComponent<CreaItemLift>()->DefaultPosY(), 2.0f);
    InGameEvents::Trigger(GameEventType::LevelStart);
    // Longer than the whole movement takes in creative mode, about 2.1 s, so a lift that wrongly
    // moved would have swapped its items by now.
    t.Seconds(2.5);
    EXPECT_FLOAT_EQ(lift->Position().y, 2.0f);
    EXPECT_FALSE(lift->Find("After")->ActiveSelf());
}

TEST_F(CourseObjectsTest, ItemLiftDipsAndSwapsItsItemsInCreativeMode) {
    // Has to come before Start(), which loads the settings; an edit written later would not be
    // read by it.
    EditSetting("GeneralSetting", {{"_isCreative", true}});
    WriteTemplate("TLift", {{"position", {0, 2, 0}},
                            {"components", json::array({{{"type", "CreaItemLift"}, {"_triggerEventType", "EnteredGoodDoor"}, {"_beforeItems", "Before"}, {"_afterItems", "After"}}})},
                            {"children", json::array({{{"name", "Before"}}, {{"name", "After"}}})}});
    Start();
    Node* lift = Spawn("TLift");
    InGameEvents::Trigger(GameEventType::EnteredGoodDoor);
    t.Seconds(1.5); // 1 s delay, then 0.5 s down
    // The dip is 3 m, from 2 down to -1. The tolerance allows for the lift being a frame before or
    // after its lowest point.
    EXPECT_NEAR(lift->Position().y, -1.0f, 0.15f);
    // Completes the way up: 2.1 s after the event the lift is back at its starting height with the
    // items exchanged.
    t.Seconds(0.6);
    EXPECT_NEAR(lift->Position().y, 2.0f, 1e-3f);
    EXPECT_FALSE(lift->Find("Before")->ActiveSelf());
    EXPECT_TRUE(lift->Find("After")->ActiveSelf());
}

} // namespace
} // namespace encore::test
