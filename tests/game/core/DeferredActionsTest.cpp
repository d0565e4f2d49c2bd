#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/core/AnimatorExtension.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/SingletonComponent.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>

namespace encore {
namespace {

class Host final : public Component {};
class Overlay final : public SingletonComponent<Overlay> {};

class DeferredActionsTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    int runs = 0;
    std::function<void()> count = [this] { ++runs; };
};

TEST_F(DeferredActionsTest, ExecWithDelayRunsOnceAfterTheGameTimeDelay) {
    Host& host = t.scene().CreateNode("host").AddComponent<Host>();
    EXPECT_FALSE(ComponentExtensions::ExecWithDelay(host, 0.5f, count).Empty());
    t.Seconds(0.45); // not yet
    EXPECT_EQ(runs, 0);
    t.Seconds(0.1); // past 0.5 s
    EXPECT_EQ(runs, 1);
    t.Seconds(2.0); // and only once
    EXPECT_EQ(runs, 1);
}

TEST_F(DeferredActionsTest, ExecNextFrameWaitsForTheNextFrameOnly) {
    Host& host = t.scene().CreateNode("host").AddComponent<Host>();
    ComponentExtensions::ExecNextFrame(host, count);
    EXPECT_EQ(runs, 0);
    t.Frames(1);
    EXPECT_EQ(runs, 1);
    t.Frames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(DeferredActionsTest, DeactivationOrDestructionOfTheOwnerDropsTheAction) {
    struct Case {
        const char* what;
        void (*end)(Node&);
    };
    const Case cases[] = {
        {"deactivated, then active again", [](Node& n) { n.SetActive(false), n.SetActive(true); }},
        {"parent deactivated", [](Node& n) { n.Parent()->SetActive(false); }},
        {"destroyed", [](Node& n) { Destroy(&n); }},
        {"component destroyed", [](Node& n) { Destroy(n.GetComponent<Host>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runs = 0;
        Node& parent = t.scene().CreateNode("parent");
        Node& node = parent.CreateChild("host");
        Host& host = node.AddComponent<Host>();
        ComponentExtensions::ExecWithDelay(host, 0.2f, count);
        ComponentExtensions::ExecNextFrame(host, count);
        t.Frames(1 /* not due yet for the delay */);
        EXPECT_EQ(runs, 1);
        c.end(node);
        t.Seconds(1.0);
        EXPECT_EQ(runs, 1);
    }
    // An owner that cannot run routines gets an empty handle and the action never runs.
    Node& inactive = t.scene().CreateNode("inactive");
    inactive.SetActive(false);
    Host& sleeping = inactive.AddComponent<Host>();
    EXPECT_TRUE(ComponentExtensions::ExecWithDelay(sleeping, 0.0f, count).Empty());
    t.Frames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(DeferredActionsTest, AReloadCancelsTheSceneActionsButNotThoseOfSurvivingNodes) {
    int sceneRuns = 0;
    int overlayRuns = 0;
    t.runtime.SetSceneLoader([&](Scene& scene, const std::string& name) {
        if (name != "Main") return true;
        scene.CreateNode("LoadingWindow").AddComponent<Overlay>();
        Host& manager = scene.CreateNode("GameManager").AddComponent<Host>();
        ComponentExtensions::ExecWithDelay(manager, 0.5f, [&] { ++sceneRuns; });
        return true;
    });
    ASSERT_TRUE(t.runtime.LoadSceneNow("Main"));
    ComponentExtensions::ExecWithDelay(*Overlay::Instance(), 0.5f, [&] { ++overlayRuns; });
    t.Seconds(0.2);
    // Reload before the delays end: the old main scene's action dies with it; the new scene
    // schedules its own, and the surviving overlay's action still runs.
    t.runtime.LoadScene("Main");
    t.Frames(1);
    t.Seconds(0.45);
    EXPECT_EQ(overlayRuns, 1);
    EXPECT_EQ(sceneRuns, 0);
    t.Seconds(0.1);
    EXPECT_EQ(sceneRuns, 1); // only the new scene's
}

std::shared_ptr<AnimatorController> UpperBodyController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"UBodyPopularityUp", AnimatorParameterType::Trigger}, {"Busy", AnimatorParameterType::Bool}};
    AnimatorLayer layer;
    layer.states = {{"None"}, {"Cheer"}};
    layer.transitions = {{"None", "Cheer", {{AnimatorConditionMode::If, "UBodyPopularityUp"},
                                           {AnimatorConditionMode::IfNot, "Busy"}}}};
    c->layers.push_back(layer);
    return c;
}

TEST_F(DeferredActionsTest, SetTriggerOneFrameDiscardsAnUnconsumedTriggerNextFrame) {
    Node& model = t.scene().CreateNode("model");
    Animator& animator = model.AddComponent<Animator>();
    animator.SetController(UpperBodyController());
    Host& host = model.AddComponent<Host>();

    // Busy: the transition cannot use the trigger, so the next frame discards it.
    animator.SetBool("Busy", true);
    AnimatorExtension::SetTriggerOneFrame(animator, host, "UBodyPopularityUp");
    EXPECT_TRUE(animator.GetBool("UBodyPopularityUp"));
    t.Frames(1);
    EXPECT_FALSE(animator.GetBool("UBodyPopularityUp"));
    animator.SetBool("Busy", false);
    t.Frames(3);
    EXPECT_TRUE(animator.IsInState(0, "None")); // it did not fire late

    // Free: the state machine consumes it within the frame (by id this time).
    AnimatorExtension::SetTriggerOneFrame(animator, host, Animator::StringToHash("UBodyPopularityUp"));
    t.Frames(1);
    EXPECT_TRUE(animator.IsInState(0, "Cheer"));
}

TEST_F(DeferredActionsTest, SetTriggerOneFrameSkipsTheResetWhenTheAnimatorIsGone) {
    Node& model = t.scene().CreateNode("model");
    Node& skin = model.CreateChild("skin");
    Animator& animator = skin.AddComponent<Animator>();
    animator.SetController(UpperBodyController());
    Host& host = model.AddComponent<Host>();
    AnimatorExtension::SetTriggerOneFrame(animator, host, "UBodyPopularityUp");
    Destroy(&skin); // a skin change replaces the model before the reset is due
    t.Frames(3);    // the reset finds no animator: nothing happens, nothing is logged
    EXPECT_TRUE(t.logs.empty());
}

} // namespace
} // namespace encore
