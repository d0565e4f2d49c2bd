// The asleep state of a node subtree: its components leave the frame passes without any disable
// or enable callback, come back where they were in creation order, nest with sleeps of their
// own, catch up when asked, can be put to sleep or woken in the middle of a pass, and change
// together in a sleep batch.
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace encore {
namespace {

std::vector<std::string> g_sleepCalls;

// Records every callback it gets; `onUpdate` runs once, in its next update.
class Sleeper : public Component {
public:
    explicit Sleeper(std::string label) : label(std::move(label)) {}
    std::string label;
    std::function<void()> onUpdate;
    double caughtUp = -1.0;

protected:
    void OnStart() override { g_sleepCalls.push_back(label + ".start"); }
    void OnUpdate() override {
        g_sleepCalls.push_back(label + ".update");
        if (auto action = std::exchange(onUpdate, nullptr)) action();
    }
    void OnFixedUpdate() override { g_sleepCalls.push_back(label + ".fixed"); }
    void OnLateUpdate() override { g_sleepCalls.push_back(label + ".late"); }
    void OnEnable() override { g_sleepCalls.push_back(label + ".enable"); }
    void OnDisable() override { g_sleepCalls.push_back(label + ".disable"); }
    void OnCatchUp(double seconds) override {
        g_sleepCalls.push_back(label + ".catchup");
        caughtUp = seconds;
    }
};

class SleepTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    Node& segment = t.scene().CreateNode("segment");
    Node& part = segment.CreateChild("part");
    Sleeper& a = segment.AddComponent<Sleeper>("a");
    Sleeper& b = part.AddComponent<Sleeper>("b");

    void SetUp() override {
        t.Frames(1);
        g_sleepCalls.clear();
    }
    // One frame of exactly 0.02 s: one fixed step, one update, one late update.
    std::vector<std::string> Frame() {
        g_sleepCalls.clear();
        t.runtime.Step(0.02);
        return g_sleepCalls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(SleepTest, AnAsleepSubtreeGetsNoFrameCallbacksAndNoDisableOrEnable) {
    segment.SetAsleep(true);
    EXPECT_TRUE(g_sleepCalls.empty()) << "falling asleep calls nothing";
    EXPECT_TRUE(part.AsleepInHierarchy());
    EXPECT_FALSE(part.AsleepSelf());
    EXPECT_TRUE(b.IsActiveAndEnabled()) << "asleep is neither inactive nor disabled";
    EXPECT_EQ(Frame(), Calls{});
    segment.SetAsleep(false);
    EXPECT_TRUE(g_sleepCalls.empty()) << "waking calls nothing (no catch-up asked)";
    EXPECT_EQ(Frame(), (Calls{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(SleepTest, SleepsNestAndComponentsComeBackInCreationOrder) {
    part.SetAsleep(true);
    segment.SetAsleep(true);
    segment.SetAsleep(false);
    EXPECT_EQ(Frame(), (Calls{"a.fixed", "a.update", "a.late"})) << "the part sleeps of its own";
    part.SetAsleep(false);
    Node& later = t.scene().CreateNode("later");
    later.AddComponent<Sleeper>("c");
    t.Frames(1); // c starts
    segment.SetAsleep(true);
    segment.SetAsleep(false);
    EXPECT_EQ(Frame(), (Calls{"a.fixed", "b.fixed", "c.fixed", "a.update", "b.update", "c.update", "a.late",
                              "b.late", "c.late"}));
}

TEST_F(SleepTest, WhatJoinsAnAsleepSubtreeSleepsAndWhatLeavesItWakes) {
    segment.SetAsleep(true);
    Node& added = segment.CreateChild("added");
    Sleeper& c = added.AddComponent<Sleeper>("c");
    EXPECT_EQ(g_sleepCalls, Calls{"c.enable"}) << "a component added asleep is enabled as usual";
    EXPECT_EQ(Frame(), Calls{"c.start"}) << "starts run asleep; frame callbacks do not";
    EXPECT_EQ(c.caughtUp, -1.0);
    part.SetParent(nullptr);
    EXPECT_FALSE(part.AsleepInHierarchy());
    EXPECT_EQ(Frame(), (Calls{"b.fixed", "b.update", "b.late"}));
    part.SetParent(&segment);
    EXPECT_TRUE(part.AsleepInHierarchy());
    EXPECT_EQ(Frame(), Calls{});
}

TEST_F(SleepTest, DisablingAndEnablingWhileAsleepKeepsTheComponentOutOfThePasses) {
    segment.SetAsleep(true);
    b.SetEnabled(false);
    b.SetEnabled(true);
    part.SetActive(false);
    part.SetActive(true);
    EXPECT_EQ(g_sleepCalls, (Calls{"b.disable", "b.enable", "b.disable", "b.enable"}));
    EXPECT_EQ(Frame(), Calls{});
    b.SetEnabled(false);
    segment.SetAsleep(false);
    EXPECT_EQ(Frame(), (Calls{"a.fixed", "a.update", "a.late"})) << "a disabled component stays out when woken";
}

TEST_F(SleepTest, ACatchUpWakeTellsEachWokenComponentHowLongItSlept) {
    part.SetAsleep(true);
    t.runtime.Step(0.5);
    segment.SetAsleep(true);
    t.runtime.Step(0.25);
    g_sleepCalls.clear();
    segment.SetAsleep(false, WakeMode::CatchUp);
    EXPECT_EQ(g_sleepCalls, Calls{"a.catchup"}) << "the part still sleeps";
    EXPECT_DOUBLE_EQ(a.caughtUp, 0.25);
    t.runtime.Step(0.25);
    part.SetAsleep(false, WakeMode::CatchUp);
    EXPECT_DOUBLE_EQ(b.caughtUp, 1.0) << "it slept since before the segment did";
}

struct MidPassCase {
    const char* name;
    bool sleep;     ///< put to sleep (else wake) from a's update
    bool laterNode; ///< the changed component comes after a in creation order (else before)
    Calls sameFrame, nextFrame; ///< the updates of the frame of the change and of the next one
};

class SleepMidPassTest : public ::testing::TestWithParam<MidPassCase> {};

TEST_P(SleepMidPassTest, AChangeDuringAPassNeitherSkipsNorRepeatsAnyone) {
    const MidPassCase& c = GetParam();
    test::TestRuntime t;
    Node& early = t.scene().CreateNode("early");
    early.AddComponent<Sleeper>("x");
    Sleeper& a = t.scene().CreateNode("actor").AddComponent<Sleeper>("a");
    Node& late = t.scene().CreateNode("late");
    late.AddComponent<Sleeper>("y");
    t.Frames(1);
    Node& target = c.laterNode ? late : early;
    if (!c.sleep) target.SetAsleep(true);
    a.onUpdate = [&] { target.SetAsleep(c.sleep); };
    const auto updates = [&] {
        g_sleepCalls.clear();
        t.runtime.Step(1.0 / 60.0);
        Calls out;
        for (const std::string& call : g_sleepCalls) {
            if (call.ends_with(".update")) out.push_back(call);
        }
        return out;
    };
    EXPECT_EQ(updates(), c.sameFrame);
    EXPECT_EQ(updates(), c.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepMidPassTest,
    ::testing::Values(
        MidPassCase{"SleepLater", true, true, {"x.update", "a.update"}, {"x.update", "a.update"}},
        MidPassCase{"SleepEarlier", true, false, {"x.update", "a.update", "y.update"}, {"a.update", "y.update"}},
        MidPassCase{"WakeLater", false, true, {"x.update", "a.update", "y.update"}, {"x.update", "a.update", "y.update"}},
        MidPassCase{"WakeEarlier", false, false, {"a.update", "y.update"}, {"x.update", "a.update", "y.update"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch opened in the middle of a pass: the nodes before and after the running component
// leave the passes together at its end (one of them woke again inside it and stays), and the
// nodes a later batch wakes catching up hear of it only when that batch ends, in waking order.
TEST(SleepBatchTest, NodesChangedInABatchLeaveThePassesTogetherAndCatchUpAtItsEnd) {
    test::TestRuntime t;
    Node& x0 = t.scene().CreateNode("x0");
    x0.AddComponent<Sleeper>("x0");
    Node& x1 = t.scene().CreateNode("x1");
    x1.AddComponent<Sleeper>("x1");
    Sleeper& a = t.scene().CreateNode("actor").AddComponent<Sleeper>("a");
    Node& y0 = t.scene().CreateNode("y0");
    y0.AddComponent<Sleeper>("y0");
    Node& y1 = t.scene().CreateNode("y1");
    y1.AddComponent<Sleeper>("y1");
    t.scene().CreateNode("y2").AddComponent<Sleeper>("y2"); // stays awake: the pass must reach it
    t.Frames(1);
    a.onUpdate = [&] {
        t.runtime.BeginSleepBatch();
        for (Node* node : {&x0, &y1, &x1, &y0}) node->SetAsleep(true);
        x1.SetAsleep(false);
        t.runtime.EndSleepBatch();
    };
    const auto updates = [&] {
        g_sleepCalls.clear();
        t.runtime.Step(0.25);
        Calls out;
        for (const std::string& call : g_sleepCalls) {
            if (call.ends_with(".update")) out.push_back(call);
        }
        return out;
    };
    EXPECT_EQ(updates(), (Calls{"x0.update", "x1.update", "a.update", "y2.update"}));
    EXPECT_EQ(updates(), (Calls{"x1.update", "a.update", "y2.update"}));
    g_sleepCalls.clear();
    t.runtime.BeginSleepBatch();
    for (Node* node : {&y1, &x0, &y0}) node->SetAsleep(false, WakeMode::CatchUp);
    EXPECT_TRUE(g_sleepCalls.empty()) << "catch-ups wait for the end of the batch";
    t.runtime.EndSleepBatch();
    EXPECT_EQ(g_sleepCalls, (Calls{"y1.catchup", "x0.catchup", "y0.catchup"}));
    EXPECT_EQ(updates(), (Calls{"x0.update", "x1.update", "a.update", "y0.update", "y1.update", "y2.update"}));
}

TEST_F(SleepTest, RoutinesOfAnAsleepComponentWaitUntilItWakes) {
    int steps = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    RoutineHandle routine = StartRoutine(b, counter(steps));
    RoutineScheduler& scheduler = t.runtime.GetService<RoutineScheduler>();
    EXPECT_TRUE(scheduler.HasRoutines(b));
    EXPECT_FALSE(scheduler.HasRoutines(a));
    t.Frames(2);
    const int awake = steps;
    EXPECT_GT(awake, 1);
    segment.SetAsleep(true);
    t.Frames(5);
    EXPECT_EQ(steps, awake);
    segment.SetAsleep(false);
    t.Frames(1);
    EXPECT_EQ(steps, awake + 1);
    StopRoutine(routine);
    EXPECT_FALSE(scheduler.HasRoutines(b));
}

TEST_F(SleepTest, DestroyingAnAsleepSubtreeLeavesNothingBehind) {
    segment.SetAsleep(true);
    EXPECT_TRUE(t.runtime.AnyAsleep());
    Destroy(&segment);
    t.Frames(1);
    EXPECT_FALSE(t.runtime.AnyAsleep());
    EXPECT_EQ(t.runtime.ComponentCount(), 0u);
}

} // namespace
} // namespace encore
