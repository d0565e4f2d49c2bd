/*
 * Drives Animator with controllers built in code and checks the states it reaches, the behaviours
 * it calls and the poses it writes. Most tests share one body controller: they set parameters, run
 * frames on a TestRuntime and then ask for the current state, because a transition is taken by an
 * update and not by the setter. The layer and loading tests call Advance directly, so poses can be
 * compared against exact clip times. The validation test edits the body controller by index, which
 * ties it to the order of the transitions there.
 */
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace encore {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// A small body controller: Idle <-> Run on a bool, any state -> Defeat on a trigger, Defeat
// back to Idle after one length, Idle -> Jump on a trigger only while "Grounded" is 1.
std::shared_ptr<AnimatorController> BodyController() {
    // Every call builds a new controller, so a test may damage its copy without touching
    // another's.
    auto c = std::make_shared<AnimatorController>();
    c->name = "Body";
    // The values after the type are the float default and then the int default. Grounded passes
    // 0.0f merely to reach its int default of 1.
    c->parameters = {{"Running", Type::Bool}, {"Defeat", Type::Trigger}, {"Jump", Type::Trigger},
                     {"Grounded", Type::Int, 0.0f, 1}, {"Speed", Type::Float}};
    AnimatorLayer base;
    base.name = "Base";
    base.defaultState = "Idle";
    // Jump comes first on purpose: an animator that started in the first state instead of
    // `defaultState` would be caught.
    base.states = {{"Jump"}, {"Idle"}, {"Run"}, {"Defeat"}, {"Sprint"}};
    // Fields in order are source, target, conditions, exit-time switch and exit time. An empty
    // source stands for any state. Conditions of one transition must all hold, and the exit time
    // counts in lengths of the state, so 1.0 is one full run.
    base.transitions = {
        {"", "Defeat", {{Mode::If, "Defeat"}}},
        {"Idle", "Run", {{Mode::If, "Running"}}},
        {"Run", "Idle", {{Mode::IfNot, "Running"}}},
        {"Run", "Sprint", {{Mode::Greater, "Speed", 5.0f}}},
        {"Defeat", "Idle", {}, true, 1.0f},
        {"Idle", "Jump", {{Mode::If, "Jump"}, {Mode::Equals, "Grounded", 1.0f}}},
    };
    c->layers.push_back(base);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The node owns the component and the scene in `t` owns the node, so this pointer is
        // borrowed and valid only while both exist.
        animator = &t.scene().CreateNode("model").AddComponent<Animator>();
        animator->SetController(BodyController());
    }
    test::TestRuntime t;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowParameterConditions) {
    // No frame has run yet: installing the controller already selects the default state, although
    // its enter callbacks wait for the first update.
    EXPECT_TRUE(animator->IsInState(0, "Idle")); // the default state, not the first one
    animator->SetBool("Running", true);
    t.Frames(1); // the update takes Idle -> Run
    EXPECT_TRUE(animator->IsInState(0, "Run"));
    // Running stays true all along, so the way back to Idle is closed and only the Speed condition
    // can move the state.
    animator->SetFloat("Speed", 5.0f); // not greater than 5
    t.Frames(1);
    EXPECT_TRUE(animator->IsInState(0, "Run"));
    // The hash overload has to reach the same parameter as the name, which the read by name below
    // confirms.
    animator->SetFloat(Animator::StringToHash("Speed"), 6.0f);
    t.Frames(1);
    EXPECT_EQ(animator->CurrentStateName(0), "Sprint");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 6.0f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    animator->SetTrigger("Defeat");
    // GetBool also reads triggers, which is how the tests see whether one is still pending.
    EXPECT_TRUE(animator->GetBool("Defeat"));
    t.Frames(1); // any state -> Defeat, trigger consumed
    EXPECT_TRUE(animator->IsInState(0, "Defeat"));
    // A trigger left set would keep the any-state transition satisfied while the animator is
    // already in Defeat.
    EXPECT_FALSE(animator->GetBool("Defeat"));
    t.Frames(10); // no re-entry while the trigger is clear
    EXPECT_TRUE(animator->IsInState(0, "Defeat"));
    // Ten frames of 1/60 s are about 0.17 s, well short of the one-second exit. The further second
    // below brings it to about 1.17 s, past the exit.
    EXPECT_LT(animator->StateTime(0), 0.2f);
    // Defeat (one second without a clip) exits to Idle once its normalized time reaches 1.
    t.Seconds(1.0);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
}

TEST_F(AnimatorTest, ATriggerWhoseTransitionCannotBeTakenStaysSetUntilItCan) {
    // Grounded starts at 1, so it has to be cleared for the second condition of Idle to Jump to
    // fail while the trigger is set.
    animator->SetInteger("Grounded", 0);
    animator->SetTrigger(Animator::StringToHash("Jump"));
    t.Frames(3);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
    EXPECT_TRUE(animator->GetBool("Jump")); // not consumed: nothing used it
    animator->SetInteger("Grounded", 1);
    t.Frames(1);
    EXPECT_TRUE(animator->IsInState(0, "Jump"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    // ResetTrigger discards a trigger before any transition sees it.
    animator->Play("Idle");
    // Grounded is still 1, so without the reset this trigger would take Idle to Jump on the next
    // frame.
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    t.Frames(1);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnoredAndReportedOnce) {
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("NoSuchParameter", true);
        // If this write went through, the any-state transition would enter Defeat in the frame run
        // at the end of the test.
        animator->SetBool("Defeat", true); // a trigger, not a bool
    }
    EXPECT_FALSE(animator->GetBool("NoSuchParameter"));
    EXPECT_FALSE(animator->GetBool("Defeat"));
    EXPECT_EQ(animator->GetInteger("Running"), 0);
    // Six faulty writes give two lines, one for each parameter. Reading the unknown name and
    // reading a bool as an integer give a default value and add no line.
    EXPECT_EQ(t.logs.size(), 2u);
    t.Frames(1);
    EXPECT_TRUE(animator->IsInState(0, "Idle"));
}

// Appends each callback to a journal owned by the test. The vector is held by reference, so it
// must outlive every frame that runs the behaviour. Several instances share one vector, which is
// what makes the order across states visible.
class StateJournal final : public StateMachineBehaviour {
public:
    StateJournal(std::string state, std::vector<std::string>& journal) : _state(std::move(state)), _journal(journal) {}
    void OnStateEnter(Animator&, int layer) override { _journal.push_back("enter " + _state + " " + std::to_string(layer)); }
    void OnStateExit(Animator&, int layer) override { _journal.push_back("exit " + _state + " " + std::to_string(layer)); }

private:
    std::string _state;
    std::vector<std::string>& _journal;
};

TEST_F(AnimatorTest, StateBehavioursHearEnterAndExitInOrder) {
    std::vector<std::string> journal;
    for (const char* state : {"Idle", "Run", "Defeat"}) {
        ASSERT_TRUE(animator->AddStateBehaviour(0, state, std::make_unique<StateJournal>(state, journal)));
    }
    // An unknown state and a layer index past the only layer are both refused. Had either been
    // attached anyway, an "x" entry could turn up in the journal.
    EXPECT_FALSE(animator->AddStateBehaviour(0, "Missing", std::make_unique<StateJournal>("x", journal)));
    EXPECT_FALSE(animator->AddStateBehaviour(3, "Idle", std::make_unique<StateJournal>("x", journal)));
    t.Frames(1); // the default state is entered on the first update
    animator->SetBool("Running", true);
    t.Frames(1);
    animator->SetTrigger("Defeat");
    t.Frames(1);
    // The old state's exit comes before the new state's enter. Defeat has no exit line because the
    // test ends while it is still running.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle 0", "exit Idle 0", "enter Run 0", "exit Run 0",
                                                 "enter Defeat 0"}));
}

// A clip moving "Arm" from x = 0 to x = 2 over one second, and one raising it in y.
std::shared_ptr<AnimationClip> MoveClip(std::string name, Vec3 to, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->loop = loop;
    // Two keys, the origin at 0 s and `to` at 1 s, so a clip time of 0.5 s gives exactly half of
    // `to`.
    clip->curves = {{"Arm", ClipProperty::Position, {{0.0f, Vec3{0.0f}}, {1.0f, to}}}};
    return clip;
}

TEST(AnimatorLayers, ClipsPoseTheHierarchyLayerOverLayerByWeight) {
    test::TestRuntime t;
    Node& model = t.scene().CreateNode("model");
    Node& arm = model.CreateChild("Arm");
    auto c = std::make_shared<AnimatorController>();
    // Fields in order are name, weight, default state, states and transitions. With the default
    // state left empty, the layer runs its first state.
    AnimatorLayer body{"Body", 1.0f, "", {{"Walk", MoveClip("walk", {2, 0, 0}, false)}}, {}};
    AnimatorLayer arms{"Arms", 0.0f, "", {{"Wave", MoveClip("wave", {0, 4, 0}, false)}}, {}};
    c->layers = {body, arms};
    auto& animator = model.AddComponent<Animator>();
    animator.SetController(c);
    EXPECT_EQ(animator.GetLayerIndex("Arms"), 1);

    animator.Advance(0.5f); // body at half way, arms weigh nothing
    EXPECT_NEAR(arm.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(arm.LocalPosition().y, 0.0f, 1e-5f);
    // The second layer's clock ran on while it weighed nothing, so after the next half second its
    // clip is at the end too. Blending (0, 4, 0) half over (2, 0, 0) gives (1, 2, 0).
    animator.SetLayerWeight(1, 0.5f);
    animator.Advance(0.5f); // body at its end (2, 0, 0); arms at (0, 4, 0) blended half over it
    EXPECT_NEAR(arm.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(arm.LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 1.0f);
    // Weights are clamped to at most 1, so 7 reads back as 1.
    animator.SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1.0f);
}

TEST(AnimatorLoading, AControllerInstalledBeforeTheComponentIsOnANodeBindsWhenItIs) {
    // The data loader builds components and sets their fields before adopting them.
    test::TestRuntime t;
    Node& model = t.scene().CreateNode("model");
    Node& arm = model.CreateChild("Arm");
    auto c = std::make_shared<AnimatorController>();
    c->layers = {AnimatorLayer{"Body", 1.0f, "", {{"Walk", MoveClip("walk", {2, 0, 0}, false)}}, {}}};
    auto owned = std::make_unique<Animator>();
    // There is no node yet from which "Arm" could be resolved, so the binding has to wait until
    // the component is adopted.
    owned->SetController(c);
    // The move empties `owned`, so the returned reference is the way to reach the component. The
    // cast holds because the adopted object is an Animator.
    Animator& animator = static_cast<Animator&>(model.AdoptComponent(std::move(owned)));
    animator.Advance(0.5f);
    EXPECT_NEAR(arm.LocalPosition().x, 1.0f, 1e-5f);
}

TEST(AnimatorControllerValidation, BrokenDefinitionsAreNamedAndNeverFault) {
    struct Case {
        const char* what;
        void (*breakIt)(AnimatorController&);
        const char* message;
    };
    // transitions[1] is Idle to Run on the bool Running. Each edit breaks one rule: Greater does
    // not suit a bool, for example, and a transition with neither condition nor exit time would
    // have nothing to wait for.
    const Case cases[] = {
        {"missing target", [](AnimatorController& c) { c.layers[0].transitions[1].to = "Fly"; },
         "target state 'Fly' does not exist"},
        {"missing source", [](AnimatorController& c) { c.layers[0].transitions[1].from = "Swim"; },
         "source state 'Swim' does not exist"},
        {"missing parameter", [](AnimatorController& c) { c.layers[0].transitions[1].conditions[0].parameter = "Fast"; },
         "parameter 'Fast' does not exist"},
        {"mistyped condition", [](AnimatorController& c) { c.layers[0].transitions[1].conditions[0].mode = Mode::Greater; },
         "does not fit its type"},
        {"unconditional", [](AnimatorController& c) { c.layers[0].transitions[1].conditions.clear(); },
         "needs a condition or an exit time"},
        {"default state", [](AnimatorController& c) { c.layers[0].defaultState = "Nap"; },
         "default state 'Nap' does not exist"},
        {"duplicate parameter", [](AnimatorController& c) { c.parameters.push_back({"Jump", Type::Bool}); },
         "parameter 'Jump' is declared twice"},
    };
    // The untouched controller has no problems, so the single one found in each case comes from
    // its edit.
    EXPECT_TRUE(BodyController()->Validate().empty());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = BodyController();
        k.breakIt(*c);
        const auto problems = c->Validate();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(k.message), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("controller 'Body'"), std::string::npos) << problems[0];

        // Running it anyway: the broken transition is never taken, nothing faults.
        test::TestRuntime t;
        auto& animator = t.scene().CreateNode("m").AddComponent<Animator>();
        // Installing does not depend on Validate: the animator accepts the broken controller and
        // has to cope with it.
        animator.SetController(c);
        // Running is what Idle to Run waits for, so this asks for the transition that most of the
        // cases broke.
        animator.SetBool("Running", true);
        t.Frames(3);
        EXPECT_FALSE(animator.IsInState(0, "Fly"));
        // Holds in the "Nap" case as well: a default state that does not exist still leaves the
        // layer in some named state.
        EXPECT_FALSE(animator.CurrentStateName(0).empty());
    }
}

} // namespace
} // namespace encore
