/*
 * Drives small coroutines through a test runtime one frame at a time and checks in which frame
 * each step ran. A routine is started on an owner component, runs at once to its first wait, and
 * then goes on as Frames or Seconds advances the runtime. Its steps leave marks in a Trace that
 * carry the frame number, so one comparison of strings covers both order and timing. Expected
 * numbers rest on frames of 1/60 s and a counter that starts at 0.
 */
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace encore {
namespace {

// Adds no behaviour: it gives routines a component to belong to, whose life, node and sleep state
// the tests then change.
class Owner : public Component {};

// Records "<label><step>@<frame>" as the routine passes each point.
struct Trace {
    std::vector<std::string> steps;
    // The number comes from the current runtime at the moment of the call, so a mark made before
    // the first step reads "@0".
    void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(Runtime::Get().frameCount)); }
};

// The label is taken by value because the coroutine frame must keep its own copy across the wait.
// The trace is held by reference and has to outlive the last resume.
Routine WaitThenMark(Trace& trace, double seconds, std::string label) {
    trace.Mark(label + "0");
    co_await WaitForSeconds(seconds);
    trace.Mark(label + "1");
}

// With frames at 0 the loop never suspends, so the routine marks and finishes inside the
// StartRoutine call.
Routine FramesThenMark(Trace& trace, int frames, std::string label) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    trace.Mark(label);
}

class RoutineTest : public ::testing::Test {
protected:
    // Has to stay the first member: node and owner are initialised from it, and members are built
    // in the order they are declared.
    test::TestRuntime t;
    Node& node = t.scene().CreateNode("owner");
    Owner& owner = node.AddComponent<Owner>();
    Trace trace;
};

TEST_F(RoutineTest, RunsSynchronouslyUpToTheFirstWait) {
    t.Frames(1); // frame 1
    RoutineHandle h = StartRoutine(owner, WaitThenMark(trace, 1.0, "a"));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"a0@1"}));
    EXPECT_TRUE(IsRoutineRunning(h));
}

TEST_F(RoutineTest, WaitsResumeAtTheRightFrame) {
    struct Case {
        double seconds;
        std::uint64_t resumeFrame; // started in frame 0, before the first step
    };
    // Zero and negative waits resume on the next frame; 0.5 s is 30 frames of 1/60 s.
    const Case cases[] = {{0.0, 1}, {-1.0, 1}, {1.0 / 60.0, 1}, {0.05, 3}, {0.5, 30}, {1.0, 60}};
    for (const Case& c : cases) {
        trace.steps.clear();
        // The cases share one runtime, so each starts where the last one ended and resumeFrame is
        // an offset. The first case ends in frame 1, so the second starts there and is due in
        // frame 2.
        const std::uint64_t start = t.runtime.frameCount;
        RoutineHandle h = StartRoutine(owner, WaitThenMark(trace, c.seconds, "w"));
        while (IsRoutineRunning(h) && t.runtime.frameCount < start + 200) t.Frames(1);
        // The cap of 200 frames above keeps a wait that never ends from hanging the test. This
        // assert then fails before steps[1] is read.
        ASSERT_EQ(trace.steps.size(), 2u) << c.seconds;
        EXPECT_EQ(trace.steps[1], "w1@" + std::to_string(start + c.resumeFrame)) << c.seconds;
    }
}

TEST_F(RoutineTest, ZeroWaitStartedInsideTheRoutinesPhaseResumesNextFrame) {
    // A routine that starts another one during the routines pass: the new one must not be
    // resumed in the same pass even though its wait is zero.
    auto starter = [](Owner& o, Trace& tr) -> Routine {
        // The lambda captures nothing and takes what it needs as parameters. Those are kept in the
        // coroutine frame, while captures stay in the lambda object, which may be gone by the time
        // the routine resumes.
        co_await NextFrame();
        StartRoutine(o, WaitThenMark(tr, 0.0, "inner"));
    };
    StartRoutine(owner, starter(owner, trace));
    t.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"inner0@1"}));
    t.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"inner0@1", "inner1@2"}));
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    t.runtime.timeScale = 0.5f;
    StartRoutine(owner, WaitThenMark(trace, 0.5, "s"));
    // At half speed a frame adds 1/120 s of game time, so 0.5 s takes 60 frames and after 59 only
    // "s0" is there.
    t.Frames(59);
    EXPECT_EQ(trace.steps.size(), 1u);
    t.Frames(1);
    EXPECT_EQ(trace.steps.back(), "s1@60");
}

Routine Child(Trace& trace) {
    trace.Mark("child-begin");
    co_await NextFrame();
    trace.Mark("child-end");
}

Routine Parent(Trace& trace) {
    trace.Mark("parent-begin");
    // The child is awaited directly, without StartRoutine. When it ends in frame 1 the parent goes
    // on in the same pass, so the second child also begins in frame 1 and its own frame wait ends
    // in frame 2.
    co_await Child(trace);
    trace.Mark("parent-after-child");
    co_await Child(trace);
    trace.Mark("parent-end");
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndResumesItsParent) {
    StartRoutine(owner, Parent(trace));
    t.Frames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@1",
                                                     "parent-after-child@1", "child-begin@1", "child-end@2",
                                                     "parent-end@2"}));
    EXPECT_EQ(t.runtime.GetService<RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsForItsEnd) {
    auto waiter = [](Owner& o, Trace& tr) -> Routine {
        // Awaiting a handle differs from awaiting a Routine directly: the waiter here goes on one
        // frame after the other routine's end, not in the same pass.
        co_await StartRoutine(o, FramesThenMark(tr, 3, "other"));
        tr.Mark("waiter");
        // An already finished routine does not make the waiter wait.
        RoutineHandle done = StartRoutine(o, FramesThenMark(tr, 0, "instant"));
        co_await done;
        tr.Mark("after-instant");
    };
    StartRoutine(owner, waiter(owner, trace));
    t.Frames(5);
    // "other" ends in frame 3; the waiter sees that in the next pass (frame 4).
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"other@3", "waiter@4", "instant@4", "after-instant@4"}));
}

TEST_F(RoutineTest, StopEndsTheRoutineAndReleasesItsFrame) {
    auto probe = std::make_shared<int>(0);
    auto holder = [](std::shared_ptr<int> p, Trace& tr) -> Routine {
        co_await WaitForSeconds(1.0);
        tr.Mark("resumed");
        (void)p;
    };
    RoutineHandle h = StartRoutine(owner, holder(probe, trace));
    // One reference is the test's and the other is the parameter kept in the coroutine frame, so
    // the count shows whether that frame still exists.
    EXPECT_EQ(probe.use_count(), 2);
    StopRoutine(h);
    EXPECT_TRUE(h.Empty());
    EXPECT_EQ(probe.use_count(), 1); // the coroutine frame is gone
    t.Seconds(2.0);
    EXPECT_TRUE(trace.steps.empty());
    StopRoutine(h); // stopping again is harmless
}

TEST_F(RoutineTest, StaleHandleDoesNotStopANewRoutineInTheSameSlot) {
    RoutineHandle first = StartRoutine(owner, FramesThenMark(trace, 1, "first"));
    // StopRoutine empties the handle it is given, so the old value has to be copied beforehand to
    // have a stale one to try.
    RoutineHandle copy = first;
    StopRoutine(first);
    RoutineHandle second = StartRoutine(owner, FramesThenMark(trace, 1, "second"));
    // Proves the slot was reused. The stop below must therefore tell the two routines apart by
    // more than the slot number.
    EXPECT_EQ(second.slot, copy.slot);
    StopRoutine(copy);
    EXPECT_TRUE(IsRoutineRunning(second));
    t.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"second@1"}));
}

TEST_F(RoutineTest, RoutineCanStopItselfAndEndsAtItsNextWait) {
    auto selfStop = [](RoutineHandle* self, Trace& tr) -> Routine {
        co_await NextFrame();
        StopRoutine(*self);
        tr.Mark("after-stop"); // the current step still runs to the next wait
        co_await NextFrame();
        tr.Mark("never");
    };
    RoutineHandle h;
    // The routine gets a pointer because its handle does not exist until StartRoutine returns. It
    // first reads it after a frame wait, when h has been assigned.
    h = StartRoutine(owner, selfStop(&h, trace));
    t.Frames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"after-stop@1"}));
    EXPECT_EQ(t.runtime.GetService<RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopAllEndsOnlyThatOwnersRoutines) {
    // Both owners sit on the same node, which shows that routines belong to the component and not
    // to the node.
    Owner& other = node.AddComponent<Owner>();
    StartRoutine(owner, FramesThenMark(trace, 1, "mine"));
    StartRoutine(owner, FramesThenMark(trace, 2, "mine2"));
    StartRoutine(other, FramesThenMark(trace, 1, "theirs"));
    StopAllRoutines(owner);
    t.Frames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"theirs@1"}));
}

TEST_F(RoutineTest, RoutineDiesWithItsOwner) {
    struct Case {
        const char* name;
        void (*end)(Node& node, Owner& owner);
    };
    const Case cases[] = {
        {"destroy component", [](Node&, Owner& o) { Destroy(&o); }},
        {"destroy node", [](Node& n, Owner&) { Destroy(&n); }},
        {"deactivate node", [](Node& n, Owner&) { n.SetActive(false); }},
        {"deactivate and reactivate in one frame", [](Node& n, Owner&) { n.SetActive(false); n.SetActive(true); }},
        {"deactivate parent", [](Node& n, Owner&) { n.Parent()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        Node& parent = t.scene().CreateNode("parent");
        Node& child = parent.CreateChild("child");
        Owner& o = child.AddComponent<Owner>();
        Trace tr;
        RoutineHandle h = StartRoutine(o, FramesThenMark(tr, 2, "x"));
        // One of the two frame waits is over, so the routine is suspended midway when its owner
        // goes.
        t.Frames(1);
        c.end(child, o);
        // Checked before another frame runs: the routine has to end within the call itself. That
        // is why switching the node off and on again in one frame does not save it.
        EXPECT_FALSE(IsRoutineRunning(h)) << c.name;
        t.Frames(3);
        EXPECT_TRUE(tr.steps.empty()) << c.name;
        Destroy(&parent);
        t.Frames(1);
    }
    EXPECT_EQ(t.runtime.GetService<RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    StartRoutine(owner, FramesThenMark(trace, 2, "x"));
    // Unlike deactivating the node, which ends the routine, this leaves it to finish on time.
    owner.SetEnabled(false);
    t.Frames(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"x@2"}));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnNodeEndsAtOnce) {
    auto deactivate = [](Node& n, Trace& tr) -> Routine {
        co_await NextFrame();
        // The routine is ended from within its own step, yet that step still runs to the next
        // wait, so the mark below is made.
        n.SetActive(false);
        tr.Mark("deactivated");
        co_await NextFrame();
        tr.Mark("never");
    };
    StartRoutine(owner, deactivate(node, trace));
    t.Frames(1);
    // Reactivating must not revive the routine; otherwise "never" would show up in the frames that
    // follow.
    node.SetActive(true);
    t.Frames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"deactivated@1"}));
}

TEST_F(RoutineTest, RoutineOnAnInactiveNodeDoesNotRun) {
    node.SetActive(false);
    RoutineHandle h = StartRoutine(owner, WaitThenMark(trace, 0.0, "x"));
    // The start is refused outright: the handle is empty, not even the part before the first wait
    // runs, and one message is logged.
    EXPECT_TRUE(h.Empty());
    EXPECT_TRUE(trace.steps.empty());
    EXPECT_EQ(t.logs.size(), 1u);
    node.SetActive(true);
    t.Frames(2);
    EXPECT_TRUE(trace.steps.empty());
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int polls = 0;
    bool open = false;
    auto gate = [](int& p, bool& o, Trace& tr) -> Routine {
        // The references captured here lead to the test's own variables, so the test can count the
        // checks and open the gate between frames.
        co_await WaitUntil([&] { ++p; return o; });
        tr.Mark("through");
    };
    StartRoutine(owner, gate(polls, open, trace));
    t.Frames(3);
    EXPECT_EQ(polls, 4); // once at the await, then frames 1..3
    open = true;
    t.Frames(1);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"through@4"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    for (int i = 0; i < 4; ++i) StartRoutine(owner, WaitThenMark(trace, 0.1, std::to_string(i)));
    // Drops the marks made at the start ("00@0" to "30@0"), leaving just the resumes to compare.
    trace.steps.clear();
    t.Seconds(0.2);
    // 0.1 s is 6 frames, so all four are due in the same pass and only their start order decides.
    // "21@6" reads as label 2, step 1, frame 6.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"01@6", "11@6", "21@6", "31@6"}));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    StartRoutine(owner, thrower());
    // Started after the thrower, so it is still to be resumed in frame 1 when the exception leaves
    // the other routine. Reaching frame 2 shows that the pass carried on.
    StartRoutine(owner, FramesThenMark(trace, 2, "ok"));
    t.Frames(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"ok@2"}));
    ASSERT_FALSE(t.logs.empty());
    EXPECT_NE(t.logs.back().find("boom"), std::string::npos);
}

// A catch-up replaying the frames an asleep owner missed takes the routine on as each frame's
// routines phase would have: past a frame wait, past a condition once it holds, but not through a
// wait for game time (which the replay does not run).
TEST_F(RoutineTest, AReplayedFrameResumesAnAsleepOwnersRoutineWhoseWaitIsOver) {
    bool open = false;
    const auto routine = [](Trace& trace, const bool& gate) -> Routine {
        co_await NextFrame();
        trace.Mark("frame");
        co_await WaitUntil([&gate] { return gate; });
        trace.Mark("gate");
        co_await WaitForSeconds(0.1);
        trace.Mark("seconds");
    };
    RoutineHandle h = StartRoutine(owner, routine(trace, open));
    node.SetAsleep(true);
    t.Frames(3);
    EXPECT_TRUE(trace.steps.empty()) << "asleep, the phase leaves it";
    RoutineScheduler& scheduler = t.runtime.GetService<RoutineScheduler>();
    // True means the routine moved on: it passes the frame wait, marks "frame" and stops at the
    // closed gate.
    EXPECT_TRUE(scheduler.ReplayFrame(h));
    EXPECT_FALSE(scheduler.ReplayFrame(h)) << "the condition does not hold";
    open = true;
    EXPECT_TRUE(scheduler.ReplayFrame(h));
    EXPECT_FALSE(scheduler.ReplayFrame(h)) << "game time is not replayed";
    // Both marks say frame 3 because replaying does not advance the frame counter.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"frame@3", "gate@3"}));
    // A false result from ReplayFrame means only that the wait is not over; the routine is still
    // alive in its timed wait.
    EXPECT_TRUE(IsRoutineRunning(h));
}

} // namespace
} // namespace encore
