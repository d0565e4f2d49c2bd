/*
 * Checks when component callbacks run, and when destroyed objects are really freed, by driving a
 * test runtime frame by frame. Probe components append each lifecycle event to a shared global
 * log, which the tests compare with an exact sequence or read from its end, while updates and
 * fixed updates are merely counted. The order of steps matters: create and enable happen inside
 * the call that adds or activates, start waits for a frame, and freeing and queued scene loads
 * wait for the end of one. So the tests assert both before and after stepping.
 */
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace encore {
namespace {

// Outlives each test and is shared by all probes, so the order of entries also shows the order
// between components.
std::vector<std::string> g_calls;

// Logs one "label.event" entry per lifecycle callback. Updates stay out of the log, otherwise the
// exact comparisons would depend on how many frames ran.
class Probe : public Component {
public:
    explicit Probe(std::string label = "p") : _label(std::move(label)) {}
    std::string _label;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void OnCreate() override { g_calls.push_back(_label + ".create"); }
    void OnStart() override { g_calls.push_back(_label + ".start"); }
    void OnEnable() override { g_calls.push_back(_label + ".enable"); }
    void OnDisable() override { g_calls.push_back(_label + ".disable"); }
    void OnDestroy() override { g_calls.push_back(_label + ".destroy"); }
    void OnUpdate() override { ++updates; }
    void OnFixedUpdate() override { ++fixedUpdates; }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global, so without this clear a test would also see entries left by the one
    // before it.
    void SetUp() override { g_calls.clear(); }
    test::TestRuntime t;
};

TEST_F(LifecycleTest, CreationRunsInsideTheAddOnActiveNodes) {
    Node& n = t.scene().CreateNode("n");
    Probe& p = n.AddComponent<Probe>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable"}));
    // Start runs before the first update.
    t.Frames(1);
    // The frame's update came after the start but is not logged, so the start is still the last
    // entry.
    EXPECT_EQ(g_calls.back(), "a.start");
    EXPECT_EQ(p.updates, 1);
}

TEST_F(LifecycleTest, InactiveNodeDefersCreationUntilFirstActivation) {
    Node& n = t.scene().CreateNode("n");
    n.SetActive(false);
    Probe& p = n.AddComponent<Probe>("a");
    t.Frames(2);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(p.updates, 0);
    n.SetActive(true);
    // Activation runs the deferred create before it returns. There is no start entry, since no
    // frame has run since.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable"}));
    n.SetActive(false);
    n.SetActive(true);
    // Creation happens once; enable and disable pair up.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "a.disable", "a.enable"}));
}

TEST_F(LifecycleTest, DestroyStopsCallbacksAtOnceAndFreesAtEndOfFrame) {
    Node& n = t.scene().CreateNode("n");
    Node& child = n.CreateChild("child");
    Probe& p = child.AddComponent<Probe>("c");
    // These references read as empty as soon as their target is destroyed, although the object
    // stays in place until the frame ends.
    Ref<Probe> ref(&p);
    Ref<Node> nodeRef(&child);
    t.Frames(1);
    const std::size_t before = ObjectTable::LiveCount();
    Destroy(&n);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(nodeRef);
    EXPECT_EQ(g_calls.back(), "c.destroy");
    EXPECT_EQ(t.scene().RootCount(), 1u); // still in place until the end of the frame
    t.Frames(1);
    EXPECT_EQ(t.scene().RootCount(), 0u);
    // The three freed objects are n, its child and the probe on the child.
    EXPECT_EQ(ObjectTable::LiveCount(), before - 3);
}

// The end-of-frame sweep walks only the branches that hold something destroyed: what was
// destroyed deep in a branch nothing else touched, or in a branch moved elsewhere before the
// frame ended, is still freed, and the untouched branches keep everything.
TEST_F(LifecycleTest, SweepFreesWhatWasDestroyedWhereverItSits) {
    // Static because a local class cannot use an automatic variable of the enclosing function.
    static int freed = 0;
    struct Counted : Component {
        ~Counted() override { ++freed; }
    };
    enum class Act { DeepNode, DeepComponent, DeepNodeThenBranchMoved, DeepComponentThenBranchMadeRoot, TwoBranches };
    struct Case {
        Act act;
        int freed;         // counted components freed at the end of the frame
        std::size_t onD;   // components left on d (when d stays)
        std::size_t onF;   // components left on f
        bool dGone;
    };
    // Each row gives freed, onD, onF and dGone. Destroying d takes both of its components, hence 2
    // freed; destroying one component leaves 1 on d. TwoBranches frees one from d and one from f,
    // leaving 1 and 0.
    for (const Case& k : {Case{Act::DeepNode, 2, 0, 1, true}, Case{Act::DeepComponent, 1, 1, 1, false},
                          Case{Act::DeepNodeThenBranchMoved, 2, 0, 1, true},
                          Case{Act::DeepComponentThenBranchMadeRoot, 1, 1, 1, false},
                          Case{Act::TwoBranches, 2, 1, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(k.act));
        // a/b/c/d with two counted components on d, and a second root e/f with one on f.
        Node& a = t.scene().CreateNode("a");
        Node& c = a.CreateChild("b").CreateChild("c");
        Node& d = c.CreateChild("d");
        Counted& onD = d.AddComponent<Counted>();
        d.AddComponent<Counted>();
        Node& e = t.scene().CreateNode("e");
        Node& f = e.CreateChild("f");
        Counted& onF = f.AddComponent<Counted>();
        t.Frames(1);
        // The previous case ends with this at 3, so it must restart before anything is destroyed.
        freed = 0;
        switch (k.act) {
        case Act::DeepNode: Destroy(&d); break;
        case Act::DeepComponent: Destroy(&onD); break;
        case Act::DeepNodeThenBranchMoved:
            Destroy(&d);
            // The move comes after the destroy, so the sweep has to find d under e/f instead of
            // under a.
            c.SetParent(&f);
            break;
        case Act::DeepComponentThenBranchMadeRoot:
            Destroy(&onD);
            c.SetParent(nullptr);
            break;
        case Act::TwoBranches:
            Destroy(&onD);
            Destroy(&onF);
            break;
        }
        EXPECT_EQ(freed, 0); // in place until the end of the frame
        t.Frames(1);
        EXPECT_EQ(freed, k.freed);
        EXPECT_EQ(c.ChildCount(), k.dGone ? 0u : 1u);
        // Once d is swept its reference dangles, so it may be read only in the cases where it
        // stays.
        if (!k.dGone) {
            EXPECT_EQ(d.ComponentCount(), k.onD);
        }
        EXPECT_EQ(f.ComponentCount(), k.onF);
        // Later destroys in the same branches are swept as well.
        const bool cIsRoot = c.Parent() == nullptr;
        Destroy(&a);
        Destroy(&e);
        // As a root, c is no longer reached by destroying a. When moved under f, it goes with e.
        if (cIsRoot) Destroy(&c);
        t.Frames(1);
        EXPECT_EQ(t.scene().RootCount(), 0u);
        // Every case ends at the same total: two components from d and one from f, whichever frame
        // freed them.
        EXPECT_EQ(freed, 3);
    }
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    Node& n = t.scene().CreateNode("n");
    Probe& p = n.AddComponent<Probe>();
    // 60 frames of 1/60 s = 1 s = 50 physics steps.
    t.Frames(60);
    // A frame of 1/60 s is shorter than a step of 1/50 s, so some frames run no fixed step.
    EXPECT_EQ(p.fixedUpdates, 50);
    EXPECT_EQ(p.updates, 60);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    EXPECT_EQ(Time::TickMs(), 1000u);
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Probe* spawned = nullptr;
        void OnUpdate() override {
            // The check limits this to one spawn; otherwise every update would add another probe
            // and overwrite the pointer.
            if (!spawned) spawned = &GetNode().AddComponent<Probe>("late");
        }
    };
    Node& n = t.scene().CreateNode("n");
    auto& s = n.AddComponent<Spawner>();
    t.Frames(1);
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(s.spawned->updates, 0);
    t.Frames(1);
    EXPECT_EQ(s.spawned->updates, 1);
}

TEST_F(LifecycleTest, SceneLoadHappensAtEndOfFrameAndSurvivorsStay) {
    t.runtime.SetSceneLoader([](Scene& scene, const std::string& name) {
        scene.CreateNode(name + "-root").AddComponent<Probe>(name);
        return true;
    });
    ASSERT_TRUE(t.runtime.LoadSceneNow("One"));
    Node& keeper = t.scene().CreateNode("keeper");
    keeper.AddComponent<Probe>("keeper");
    t.runtime.MarkSurviveLoads(keeper);
    // Drops the create and enable entries of both probes. Their starts are still pending and show
    // up in the next frame.
    g_calls.clear();
    t.runtime.LoadScene("Two");
    EXPECT_EQ(t.scene().Name(), "One");
    t.Frames(1);
    EXPECT_EQ(t.scene().Name(), "Two");
    // Starts run before the queued load. The old scene is then torn down before the new one is
    // built, and keeper gets no disable or destroy. Two.start is absent because the load comes
    // after that frame's starts.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"One.start", "keeper.start", "One.disable", "One.destroy",
                                                  "Two.create", "Two.enable"}));
    EXPECT_NE(t.runtime.SurvivingScene().Find("keeper"), nullptr);
    EXPECT_NE(t.runtime.FindComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, FailedSceneLoadIsReportedAsFailure) {
    EXPECT_FALSE(t.runtime.LoadSceneNow("NoLoader"));
    // The loader's return value decides the result, so a name it rejects fails just as having no
    // loader does.
    t.runtime.SetSceneLoader([](Scene&, const std::string& name) { return name == "Good"; });
    EXPECT_FALSE(t.runtime.LoadSceneNow("Missing"));
    EXPECT_TRUE(t.runtime.LoadSceneNow("Good"));
}

TEST_F(LifecycleTest, EpochChangesWhenTheNodeIsDeactivated) {
    Node& n = t.scene().CreateNode("n");
    Probe& p = n.AddComponent<Probe>();
    const auto epoch = p.LifetimeEpoch();
    p.SetEnabled(false);
    EXPECT_EQ(p.LifetimeEpoch(), epoch);
    n.SetActive(false);
    // The component was already disabled, so the new epoch comes from deactivating the node and
    // not from a change of its enabled state.
    EXPECT_NE(p.LifetimeEpoch(), epoch);
}

} // namespace
} // namespace encore
