/*
 * Checks how the character shows its state: which animator parameters CharacterAnimation writes,
 * and where CharacterGuitar hangs and which model it shows. The animation tests put a known set of
 * parameters on a bare animator, then call SetAnimation, run a frame or raise a game event, and
 * compare the names that read true. The guitar tests write a small template into the overlay
 * folder, instantiate it and steer it through the save record, the static popularity phase and
 * events. Both components act on an event inside Trigger, so most checks follow without a frame.
 */
#include "engine/anim/Animator.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/scene/Node.h"
#include "game/character/CharPhaseModelChanger.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterGuitar.h"
#include "game/character/CharacterMoveGround.h"
#include "game/character/CharacterMovePopularityLoseField.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/config/SaveDataManager.h"
#include "tests/game/character/CharacterFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace encore::test {
namespace {

using CharAnimation = CharacterAnimation::CharAnimation;
using CharArmsAnimation = CharacterAnimation::CharArmsAnimation;
using CharUpperBodyAnimation = CharacterAnimation::CharUpperBodyAnimation;

// The body group: choosing one body animation switches the others in this list off.
const std::vector<std::string> kBodyBools{"GuitarPlaying", "SadWalking", "Walking", "Running", "RunningBeforeStageDive",
                                          "DiveToFans", "Diving", "StageWalking", "StageFinish", "NormalVictory",
                                          "CreaDefeat"};
// Body animations that are fired once instead of being held. Choosing one still clears the body
// bools.
const std::vector<std::string> kBodyTriggers{"Defeat", "PhaseUpJump", "Victory"};
const std::vector<std::string> kArmBools{"ArmsCarryingGuitar", "ArmsWaving", "ArmsVictory"};
// Unlike the body triggers, these are withdrawn by the next frames even if no controller has used
// them.
const std::vector<std::string> kUpperTriggers{"UBodyPopularityUp", "UBodyPopularityDown"};
// TrueParameters reports in this order, so the expected lists that are compared unsorted must
// follow it. UBodyDefeat stands in none of the lists above because it is the one bool of the
// upper-body group.
const std::vector<std::string> kAll{"GuitarPlaying", "SadWalking", "Walking", "Running", "RunningBeforeStageDive",
                                    "DiveToFans", "Diving", "StageWalking", "StageFinish", "NormalVictory", "CreaDefeat",
                                    "Defeat", "PhaseUpJump", "Victory", "ArmsCarryingGuitar", "ArmsWaving", "ArmsVictory",
                                    "UBodyPopularityUp", "UBodyPopularityDown", "UBodyDefeat"};

// Parameters only, with the kinds the character's controllers declare: a wrong kind written by
// the component is ignored by the animator and shows up as a missing value.
std::shared_ptr<const AnimatorController> ParameterController() {
    // There are no states or transitions in it, so nothing uses up a trigger: a fired body trigger
    // keeps reading true until it is reset.
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Parameters";
    auto add = [&](const std::vector<std::string>& names, AnimatorParameterType type) {
        for (const std::string& name : names) controller->parameters.push_back({name, type});
    };
    add(kBodyBools, AnimatorParameterType::Bool);
    add(kBodyTriggers, AnimatorParameterType::Trigger);
    add(kArmBools, AnimatorParameterType::Bool);
    add(kUpperTriggers, AnimatorParameterType::Trigger);
    add({"UBodyDefeat"}, AnimatorParameterType::Bool);
    return controller;
}

// The names among kAll that read true on the animator (bools set, triggers pending).
std::vector<std::string> TrueParameters(const Animator& animator) {
    std::vector<std::string> on;
    for (const std::string& name : kAll)
        if (animator.GetBool(name)) on.push_back(name);
    return on;
}

// Holds one character with one animated model. A test calls Build first; the pointers are null
// before that and afterwards point to components that the scene's nodes own.
class PresentationTest : public CharacterFixture {
protected:
    // A character node with both steering components (switched off: only their flags are read)
    // and the animation component; `model` below it carries an animator.
    void Build() {
        LoadSettings(nlohmann::json::object());
        character = &t.scene().CreateNode("Character");
        ground = &character->AddComponent<CharacterMoveGround>();
        mud = &character->AddComponent<CharacterMovePopularityLoseField>();
        ground->SetEnabled(false);
        mud->SetEnabled(false);
        animation = &character->AddComponent<CharacterAnimation>();
        // The model has to be in place before CharSkinLoaded below, since that event is when the
        // component gathers its animators.
        model = &AddModel(*character, "Model");
        // The phase is static and may still hold the value of an earlier test.
        CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
        InGameEvents::Trigger(GameEventType::CharSkinLoaded);
    }
    Animator& AddModel(Node& parent, const std::string& name) {
        Animator& animator = parent.CreateChild(name).AddComponent<Animator>();
        // Each animator gets its own controller with the full parameter set, so a name that fails
        // to turn on was not written, rather than not declared.
        animator.SetController(ParameterController());
        return animator;
    }
    // Clears every parameter, as if the animator had consumed its triggers.
    void ResetAll(Animator& animator) {
        for (const std::string& name : kBodyBools) animator.SetBool(name, false);
        for (const std::string& name : kArmBools) animator.SetBool(name, false);
        animator.SetBool("UBodyDefeat", false);
        // Triggers are reset by their own call, since a write of the wrong kind is ignored and
        // would leave them pending.
        for (const std::string& name : kBodyTriggers) animator.ResetTrigger(name);
        for (const std::string& name : kUpperTriggers) animator.ResetTrigger(name);
    }

    Node* character = nullptr;
    CharacterMoveGround* ground = nullptr;
    CharacterMovePopularityLoseField* mud = nullptr;
    CharacterAnimation* animation = nullptr;
    Animator* model = nullptr;
};

// Body, arms and upper body are three separate groups. Each SetAnimation overload must set its own
// choice, clear the rest of its group and leave the other two alone.
TEST_F(PresentationTest, EachEnumerationWritesExactlyItsParameters) {
    Build();
    struct BodyCase {
        CharAnimation value;
        std::vector<std::string> on;
    };
    const BodyCase body[] = {
        {CharAnimation::GuitarPlaying, {"GuitarPlaying"}},
        {CharAnimation::SadWalking, {"SadWalking"}},
        {CharAnimation::Walking, {"Walking"}},
        {CharAnimation::Running, {"Running"}},
        {CharAnimation::Defeat, {"Defeat"}},
        {CharAnimation::PhaseUpJump, {"PhaseUpJump"}},
        {CharAnimation::RunningBeforeStageDive, {"RunningBeforeStageDive"}},
        {CharAnimation::DiveToFans, {"DiveToFans"}},
        {CharAnimation::Diving, {"Diving"}},
        {CharAnimation::StageWalking, {"StageWalking"}},
        {CharAnimation::StageFinish, {"StageFinish"}},
        {CharAnimation::NormalVictory, {"NormalVictory"}},
        {CharAnimation::Victory, {"Victory"}},
        {CharAnimation::CreaDefeat, {"CreaDefeat"}},
    };
    for (const BodyCase& c : body) {
        SCOPED_TRACE(static_cast<int>(c.value));
        // Every body bool starts on, arms and upper body too: only the body ones may change.
        ResetAll(*model);
        // Starting with all of them on shows that the call clears the others, not just that it
        // sets one. For Running, eleven body bools shrink to Running, with ArmsWaving and
        // UBodyDefeat untouched. For Defeat all eleven go off and the trigger is left.
        for (const std::string& name : kBodyBools) model->SetBool(name, true);
        model->SetBool("ArmsWaving", true);
        model->SetBool("UBodyDefeat", true);
        animation->SetAnimation(c.value);
        std::vector<std::string> expected = c.on;
        expected.push_back("ArmsWaving");
        expected.push_back("UBodyDefeat");
        std::vector<std::string> on = TrueParameters(*model);
        // Both lists are sorted so that the comparison does not depend on the order in which the
        // untouched names were appended.
        std::sort(on.begin(), on.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(on, expected);
    }
    struct ArmsCase {
        CharArmsAnimation value;
        std::vector<std::string> on;
    };
    const ArmsCase arms[] = {{CharArmsAnimation::None, {}},
                             {CharArmsAnimation::ArmsCarryingGuitar, {"ArmsCarryingGuitar"}},
                             {CharArmsAnimation::ArmsWaving, {"ArmsWaving"}},
                             {CharArmsAnimation::ArmsVictory, {"ArmsVictory"}}};
    for (const ArmsCase& c : arms) {
        SCOPED_TRACE(static_cast<int>(c.value));
        ResetAll(*model);
        // With all three on, None has to clear the whole group, and each other value has to keep
        // one and clear two.
        for (const std::string& name : kArmBools) model->SetBool(name, true);
        animation->SetAnimation(c.value);
        EXPECT_EQ(TrueParameters(*model), c.on);
    }
    // Two expectations per value, because triggers of this group lapse by themselves while
    // UBodyDefeat is held.
    struct UpperCase {
        CharUpperBodyAnimation value;
        std::vector<std::string> now;       // right after the call
        std::vector<std::string> nextFrame; // one frame later: one-frame triggers are gone
    };
    const UpperCase upper[] = {
        {CharUpperBodyAnimation::None, {}, {}},
        {CharUpperBodyAnimation::UBodyPopularityUp, {"UBodyPopularityUp"}, {}},
        {CharUpperBodyAnimation::UBodyPopularityDown, {"UBodyPopularityDown"}, {}},
        {CharUpperBodyAnimation::UBodyDefeat, {"UBodyDefeat"}, {"UBodyDefeat"}},
    };
    for (const UpperCase& c : upper) {
        SCOPED_TRACE(static_cast<int>(c.value));
        ResetAll(*model);
        // Left on from the start, so None and the two triggers must clear it, while the
        // UBodyDefeat case must keep it.
        model->SetBool("UBodyDefeat", true);
        animation->SetAnimation(c.value);
        EXPECT_EQ(TrueParameters(*model), c.now);
        // Neither steering component allows movement here, so the frames bring no new choice and
        // the lapse of the trigger is the one change to be seen.
        t.Frames(2);
        EXPECT_EQ(TrueParameters(*model), c.nextFrame);
    }
}

// The component keeps the list it gathered at the last CharSkinLoaded. Code that swaps or shows a
// model must raise that event afterwards, or the new animator gets no parameters.
TEST_F(PresentationTest, OnlyAnimatorsActiveAtSkinLoadReceiveParameters) {
    Build();
    Animator& hidden = AddModel(*character, "Hidden");
    // Hidden before the event below, which is what keeps it off the list.
    hidden.GetNode().SetActive(false);
    // Active, but not below the character, so it must not be gathered either.
    Animator& outside = AddModel(t.scene().CreateNode("Elsewhere"), "Model");
    Animator& nested = AddModel(model->GetNode(), "Nested");
    InGameEvents::Trigger(GameEventType::CharSkinLoaded);
    // The model itself and the one nested below it: the search goes deeper than direct children
    // and skips the hidden one.
    ASSERT_EQ(animation->Animators().size(), 2u);
    animation->SetAnimation(CharAnimation::Running);
    EXPECT_TRUE(model->GetBool("Running"));
    EXPECT_TRUE(nested.GetBool("Running"));
    EXPECT_FALSE(outside.GetBool("Running"));
    // Shown later, the hidden model still gets nothing until the next skin load.
    hidden.GetNode().SetActive(true);
    animation->SetAnimation(CharAnimation::Walking);
    EXPECT_FALSE(hidden.GetBool("Walking"));
    // The list is built anew, now with the third animator active, and the same call reaches it.
    InGameEvents::Trigger(GameEventType::CharSkinLoaded);
    animation->SetAnimation(CharAnimation::Walking);
    EXPECT_TRUE(hidden.GetBool("Walking"));
}

// With no call from outside, a frame picks the animations from the two EnableMovement flags and
// the phase. On the ground the phase decides body and arms and the upper body is cleared; on the
// mud it is Walking with UBodyDefeat and no arm pose, even at Famous.
TEST_F(PresentationTest, EveryFrameFollowsTheSteeringModeAndPhase) {
    Build();
    struct FrameCase {
        bool groundOn;
        bool mudOn;
        PopularityPhase phase;
        std::vector<std::string> on;
    };
    const FrameCase cases[] = {
        {true, false, PopularityPhase::Unknown, {"SadWalking"}},
        {true, false, PopularityPhase::Obscure, {"SadWalking", "ArmsCarryingGuitar"}},
        {true, false, PopularityPhase::Known, {"Walking", "ArmsCarryingGuitar"}},
        {true, false, PopularityPhase::Famous, {"Running", "ArmsCarryingGuitar"}},
        {true, false, PopularityPhase::Rockstar, {"Running", "ArmsWaving"}},
        {true, true, PopularityPhase::Rockstar, {"Running", "ArmsWaving"}}, // ground wins
        {false, true, PopularityPhase::Famous, {"Walking", "UBodyDefeat"}},
        {false, false, PopularityPhase::Famous, {"Diving", "ArmsVictory", "UBodyDefeat"}}, // left as they were
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.groundOn << c.mudOn << static_cast<int>(c.phase));
        ResetAll(*model);
        // One bool of each group is on beforehand. In the first case all three must go and
        // SadWalking alone remain; in the last case, with both flags off, all three must survive
        // because nothing is written.
        model->SetBool("Diving", true);
        model->SetBool("ArmsVictory", true);
        model->SetBool("UBodyDefeat", true);
        // The flags are set by hand on components that are switched off, so their own code does
        // not change them before the frame reads them.
        ground->EnableMovement = c.groundOn;
        mud->EnableMovement = c.mudOn;
        CharacterPopularity::CurrentPopularityPhase = c.phase;
        t.Frames(1);
        EXPECT_EQ(TrueParameters(*model), c.on);
    }
}

TEST_F(PresentationTest, EventsSetTheirPosesWithTheirDelays) {
    Build();
    // A reaction in up to two steps: what reads true right after the event, and for a delayed one
    // what reads true shortly before and after the second step.
    struct EventCase {
        GameEventType event;
        std::vector<std::string> now;
        double laterSeconds; // 0: nothing follows
        std::vector<std::string> before; // just before the delayed step
        std::vector<std::string> after;
    };
    // The rows also show which groups an event leaves alone. PlayerReachGoal changes body and arms
    // and keeps UBodyDefeat; PopularityPhaseDown keeps Walking and ArmsWaving and swaps
    // UBodyDefeat for its trigger; CollidedEnemy replaces the body, clears the arms and keeps the
    // upper body.
    const EventCase cases[] = {
        {GameEventType::PlayerReachGoal, {"RunningBeforeStageDive", "ArmsVictory", "UBodyDefeat"}, 0, {}, {}},
        {GameEventType::PopularityPhaseUp, {"PhaseUpJump"}, 0, {}, {}},
        {GameEventType::PopularityPhaseDown, {"Walking", "ArmsWaving", "UBodyPopularityDown"}, 0, {}, {}},
        {GameEventType::CollidedEnemy, {"Defeat", "UBodyDefeat"}, 0, {}, {}},
        {GameEventType::CollidedSupporter, {"StageFinish", "UBodyDefeat"}, 0, {}, {}},
        {GameEventType::ReachDivePos, {"DiveToFans", "UBodyDefeat"}, 0.8, {"DiveToFans", "UBodyDefeat"}, {"Diving", "UBodyDefeat"}},
        {GameEventType::LandedAudienceSeatsGround, {"NormalVictory", "ArmsWaving", "UBodyDefeat"}, 0, {}, {}},
        {GameEventType::ReachStage, {"StageWalking", "ArmsCarryingGuitar", "UBodyDefeat"}, 0, {}, {}},
        {GameEventType::ReachStageFinishPos, {"StageFinish", "UBodyDefeat"}, 2.0, {"StageFinish", "UBodyDefeat"},
         {"Victory", "UBodyDefeat"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(std::string(detail::kGameEventTypeNames[static_cast<std::size_t>(c.event)]));
        // Walking, waving, slumped: the state each reaction starts from. Neither steering mode
        // is on, so the per-frame choice never overwrites what the event set.
        ResetAll(*model);
        model->SetBool("Walking", true);
        model->SetBool("ArmsWaving", true);
        model->SetBool("UBodyDefeat", true);
        InGameEvents::Trigger(c.event);
        EXPECT_EQ(TrueParameters(*model), c.now);
        if (c.laterSeconds > 0) {
            // Brackets the delay by 0.05 s on each side: for ReachDivePos the checks fall at 0.75
            // s and 0.85 s, for ReachStageFinishPos at 1.95 s and 2.05 s.
            t.Seconds(c.laterSeconds - 0.05); // the delayed step is still pending
            EXPECT_EQ(TrueParameters(*model), c.before);
            t.Seconds(0.1); // it has run
            EXPECT_EQ(TrueParameters(*model), c.after);
        } else {
            t.Frames(3); // no later step, and the one-frame triggers have gone
            std::vector<std::string> settled = c.now;
            // Defeat and PhaseUpJump stay in the list, since no transition uses them up here; the
            // upper-body trigger is the one withdrawn after its frame.
            std::erase(settled, "UBodyPopularityDown");
            EXPECT_EQ(TrueParameters(*model), settled);
        }
    }
}

// Starts from another state than the table above, with Running and the guitar-carrying arms, so
// the clearing does not hinge on one particular pose.
TEST_F(PresentationTest, PhaseUpClearsArmsAndUpperBodyBeforeTheJump) {
    Build();
    model->SetBool("Running", true);
    model->SetBool("ArmsCarryingGuitar", true);
    model->SetBool("UBodyDefeat", true);
    InGameEvents::Trigger(GameEventType::PopularityPhaseUp);
    // A single name in the list means that all three groups were cleared and the jump was fired
    // after that, not wiped with them.
    EXPECT_EQ(TrueParameters(*model), std::vector<std::string>{"PhaseUpJump"});
}

// --- guitar --------------------------------------------------------------------------------------

class GuitarTest : public CharacterFixture {
protected:
    // A body and a right hand, and a guitar with `skins` skins of five phase variants each,
    // hanging on neither yet.
    void Build(int skins, int savedIndex) {
        // Comes first because it also creates the folders that the template library is built over
        // below.
        LoadSettings(nlohmann::json::object());
        // Save data goes to a recording backend instead of the platform's store. It is set before
        // the save manager exists, so the manager does not start on another one.
        t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
        SaveDataManager& save = t.scene().CreateNode("Save").AddComponent<SaveDataManager>();
        // Written before the rig is instantiated, because the guitar picks its skin in its first
        // frame.
        save.Data().CurrentBarbellSkinIndex = savedIndex;
        // The guitar starts under the model root, away from both attachment nodes.
        nlohmann::json skinNodes = nlohmann::json::array();
        // Builds Skin0, Skin1 and so on, each with children Phase0 to Phase4. The guitar finds
        // skins and variants by child position, so the order of these arrays is what the tests
        // count on.
        for (int s = 0; s < skins; ++s) {
            nlohmann::json variants = nlohmann::json::array();
            for (int p = 0; p < kPopularityPhaseCount; ++p) variants.push_back({{"name", "Phase" + std::to_string(p)}});
            skinNodes.push_back({{"name", "Skin" + std::to_string(s)}, {"children", variants}});
        }
        // Two attachment poses, each a position and Euler angles in degrees relative to its
        // parent. The two paths name nodes from the root of the rig, the same paths that are
        // looked up further down.
        const nlohmann::json guitarNode = {
            {"name", "Guitar"},
            {"components", {{{"type", "CharacterGuitar"},
                             {"_localPosAtBody", {0.05, 0.1, 0.26}},
                             {"_localRotAtBody", {0, 0, 50}},
                             {"_localPosAtRightHand", {0, -0.5, 0}},
                             {"_localRotAtRightHand", {0, 90, 0}},
                             {"_charBody", "Model/Body"},
                             {"_charRightHand", "Model/Arm/Hand"}}}},
            {"children", skinNodes}};
        // The arm is turned by 150 degrees and the hand hangs from it, so an offset in the hand's
        // space differs from the same offset in world space. The test of the hand pose needs that
        // difference.
        const nlohmann::json model = {
            {"name", "Model"},
            {"children", {{{"name", "Body"}, {"position", {0, 0.7, 0}}},
                          {{"name", "Arm"}, {"position", {0.3, 1.1, 0}}, {"rotation", {0, 0, 150}},
                           {"children", {{{"name", "Hand"}, {"position", {0, -0.46, 0}}}}}},
                          guitarNode}}};
        std::filesystem::create_directories(overlay / "templates" / "test");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the library reads it. The template is then asked for by its bare name, without the
        // folder.
        std::ofstream(overlay / "templates" / "test" / "GuitarRig.json") << nlohmann::json{{"name", "Rig"}, {"children", {model}}}.dump(1);
        // The guitar's type has to be known before the template that uses it is checked and
        // instantiated.
        RegisterCharacterComponents(registry);
        templates.emplace(registry, *folders);
        DataErrors errors;
        templates->CheckTemplate("GuitarRig", errors);
        for (const std::string& line : errors.Lines()) ADD_FAILURE() << line;
        Node* rig = templates->Instantiate("GuitarRig");
        ASSERT_NE(rig, nullptr);
        // The very nodes that the guitar's two paths name, kept so that the tests can compare
        // parents by pointer.
        body = rig->Find("Model/Body");
        hand = rig->Find("Model/Arm/Hand");
        guitar = rig->Find("Model/Guitar")->GetComponent<CharacterGuitar>();
        ASSERT_NE(guitar, nullptr);
    }
    // The guitar's parent and pose under it.
    void ExpectAt(const Node* parent, const Vec3& localPos, const Vec3& localEuler) const {
        const Node& node = guitar->GetNode();
        // Checked first and as an assertion, because the local pose below means nothing under a
        // different parent.
        ASSERT_EQ(node.Parent(), parent);
        EXPECT_LT(math::Length(node.LocalPosition() - localPos), 1e-4f);
        // Compares the angle between the rotations instead of their Euler angles, as different
        // triples can describe the same rotation.
        EXPECT_LT(math::Angle(node.LocalRotation(), math::Euler(localEuler)), 0.01f);
    }
    // Which skin children, and which variants of skin `s`, are active.
    std::vector<bool> Skins() const {
        std::vector<bool> out;
        const Node& node = guitar->GetNode();
        for (std::size_t i = 0; i < node.ChildCount(); ++i) out.push_back(node.Child(i)->ActiveSelf());
        return out;
    }
    // Reads each variant's own flag, so the variants of a hidden skin can still be true. `s` must
    // be below the number of skins given to Build.
    std::vector<bool> Variants(std::size_t s) const {
        std::vector<bool> out;
        const Node* skin = guitar->GetNode().Child(s);
        for (std::size_t i = 0; i < skin->ChildCount(); ++i) out.push_back(skin->Child(i)->ActiveSelf());
        return out;
    }

    // Created in Build, once the test rig is written and the guitar's type registered.
    std::optional<TemplateLibrary> templates;
    Node* body = nullptr;
    Node* hand = nullptr;
    CharacterGuitar* guitar = nullptr;
};

// The skin is chosen once in the first frame and again on each SkinChanged, and GuitarSkinLoaded
// follows each choice. Before the first frame no event has been raised.
TEST_F(GuitarTest, ShowsTheSavedSkinBeforeTheFirstFrameAndOnSkinChanges) {
    Build(3, 2);
    EXPECT_EQ(Count("GuitarSkinLoaded"), 0);
    t.Frames(1); // before its first frame: the saved skin
    // Saved index 2 of three skins: the third child is active and the other two are not.
    EXPECT_EQ(Skins(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Count("GuitarSkinLoaded"), 1);
    SaveDataManager::Instance()->Data().CurrentBarbellSkinIndex = 1;
    InGameEvents::Trigger(GameEventType::SkinChanged);
    EXPECT_EQ(Skins(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Count("GuitarSkinLoaded"), 2);
    // A saved skin that names no model (a damaged or older record) shows the first, not none.
    for (int bad : {3, -1, 4}) {
        // The first bad value comes while skin 1 is showing, so the fallback must really switch to
        // the first model. Index 3 is one past the last of the three models built here.
        SaveDataManager::Instance()->Data().CurrentBarbellSkinIndex = bad;
        InGameEvents::Trigger(GameEventType::SkinChanged);
        EXPECT_EQ(Skins(), (std::vector<bool>{true, false, false})) << bad;
    }
}

TEST_F(GuitarTest, TheShopsSelectionPicksTheModelCountedCommonRareEpic) {
    // Shipped guitar lists: 4 common, 3 rare, 2 epic; one model each under the guitar.
    Build(9, 0);
    t.Frames(1);
    struct Case {
        SkinRarity rarity;
        int index;
        int model;
    };
    // The model number is the index plus the lengths of the lists before it: Rare 2 gives 4 + 2 =
    // 6, Epic 1 gives 4 + 3 + 1 = 8. The index is held against its own list: Rare -1 would add up
    // to 3, an existing model, yet has to give 0. Epic 2 and rarity 7 name no skin and give 0 too.
    const Case cases[] = {{SkinRarity::Common, 3, 3}, {SkinRarity::Rare, 0, 4}, {SkinRarity::Rare, 2, 6},
                          {SkinRarity::Epic, 1, 8}, {SkinRarity::Epic, 2, 0}, {SkinRarity::Rare, -1, 0},
                          {static_cast<SkinRarity>(7), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.rarity) << " " << c.index);
        // The model depends on both fields, so they are written together before the event.
        SaveDataManager::Instance()->Data().CurrentBarbellSkinRarity = c.rarity;
        SaveDataManager::Instance()->Data().CurrentBarbellSkinIndex = c.index;
        InGameEvents::Trigger(GameEventType::SkinChanged);
        // Exactly one entry is true, so a skin left showing from the case before fails as well.
        std::vector<bool> expected(9, false);
        expected[static_cast<std::size_t>(c.model)] = true;
        EXPECT_EQ(Skins(), expected);
    }
}

// Skin 1 of two is the shown one, which lets the test tell the variants of the shown skin from
// those of the hidden one.
TEST_F(GuitarTest, PhaseChangesShowTheVariantAndHangTheGuitarOnTheBody) {
    Build(2, 1);
    t.Frames(1);
    ASSERT_EQ(guitar->GetNode().Parent()->Name(), "Model") << "the template's place until the first move";
    const Vec3 handPos{0.0f, -0.5f, 0.0f};
    const Vec3 handRot{0.0f, 90.0f, 0.0f};
    const Vec3 bodyPos{0.05f, 0.1f, 0.26f};
    const Vec3 bodyRot{0.0f, 0.0f, 50.0f};
    // Puts the guitar in the hand first, so that the move to the body below is a real change of
    // parent and pose.
    guitar->MoveToRightHand();
    ExpectAt(hand, handPos, handRot);
    // Under the raised arm the guitar sits at the hand's world place plus the offset.
    EXPECT_LT(math::Length(guitar->GetNode().Position() - hand->TransformPoint(handPos)), 1e-4f);
    // The guitar reads the phase from the static when the event arrives, so the value has to be
    // set first. Famous is the fourth phase, hence the variant at index 3 in the check below.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Famous;
    InGameEvents::Trigger(GameEventType::CharPhaseModelChanged);
    ExpectAt(body, bodyPos, bodyRot);
    EXPECT_EQ(Variants(1), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(Variants(0), (std::vector<bool>{true, true, true, true, true})) << "a hidden skin is left alone";
    // Only CharPhaseModelChanged changes the variant: the phase event alone does not.
    CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;
    // The static already says Unknown here, so a guitar that listened to this event would switch
    // to variant 0.
    InGameEvents::Trigger(GameEventType::PopularityPhaseDown);
    EXPECT_EQ(Variants(1), (std::vector<bool>{false, false, false, true, false}));
    struct MoveCase {
        GameEventType event;
        bool inHand;
    };
    // The cases build on each other, as each starts where the one before left the guitar.
    // PlayerReachGoal appears a second time to raise it again, so that ReachStage has something to
    // bring down.
    const MoveCase moves[] = {{GameEventType::PlayerReachGoal, true},
                              {GameEventType::ReachDivePos, true}, // the dive keeps it raised
                              {GameEventType::LandedAudienceSeatsGround, false},
                              {GameEventType::PlayerReachGoal, true},
                              {GameEventType::ReachStage, false}};
    for (const MoveCase& m : moves) {
        SCOPED_TRACE(std::string(detail::kGameEventTypeNames[static_cast<std::size_t>(m.event)]));
        InGameEvents::Trigger(m.event);
        if (m.inHand) {
            // Checks the pose as well as the parent, so a move that kept the other attachment's
            // offset would fail.
            ExpectAt(hand, handPos, handRot);
        } else {
            ExpectAt(body, bodyPos, bodyRot);
        }
    }
}

} // namespace
} // namespace encore::test
