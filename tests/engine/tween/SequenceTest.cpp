/*
 * Checks that a sequence plays its tweens, intervals and callbacks as one timeline, forwards,
 * looped, backwards and when cut short. The fixture's A() and B() make linear tweens on two
 * floats, which the tests chain into a sequence, advance by frames at 60 to the second, and
 * compare with values worked out from the timeline. Callbacks leave their trace in calls or in a
 * counter, so both their order and their number can be checked.
 */
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace encore {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> calls;

    // The start value is not fixed here: the getter is read when the sequence reaches the tween,
    // so a second A() carries on from where the first left a. The lambdas hold this, so the tweens
    // must not run beyond the fixture's life.
    Tween A(float to, float duration) {
        return TweenTo<float>([this] { return a; }, [this](float v) { a = v; }, to, duration).SetEase(Ease::Linear);
    }
    Tween B(float to, float duration) {
        return TweenTo<float>([this] { return b; }, [this](float v) { b = v; }, to, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    // 0.0-0.5 a: 0 -> 1; joined 0.0-0.25 b: 0 -> 1; interval 0.5-1.0; callback at 1.0;
    // 1.0-1.5 a: 1 -> 3 (its start is read when reached); b inserted at 1.25-1.5: 1 -> 0.
    Tween seq = NewSequence()
                    .AppendCallback([&] { calls.push_back("begin"); })
                    .Append(A(1.0f, 0.5f))
                    .Join(B(1.0f, 0.25f))
                    .AppendInterval(0.5f)
                    .AppendCallback([&] { calls.push_back("mid"); })
                    .Append(A(3.0f, 0.5f))
                    .Insert(1.25f, B(0.0f, 0.25f))
                    .OnComplete([&] { calls.push_back("complete"); });
    // Two appended tweens and one interval of 0.5 s each make 1.5 s; the joined and the inserted
    // tween end within that span and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    struct Step {
        int frames;
        float a, b;
        std::vector<std::string> calls;
    };
    // Frames count from the step before. At 1.4 s a is 0.8 of the way from 1 to 3, so 2.6, and b
    // has 0.1 of its 0.25 s left, so 0.4.
    const Step steps[] = {
        {15, 0.5f, 1.0f, {"begin"}},  // 0.25 s
        {30, 1.0f, 1.0f, {"begin"}},  // 0.75 s: in the interval
        {30, 2.0f, 1.0f, {"begin", "mid"}},         // 1.25 s
        {9, 2.6f, 0.4f, {"begin", "mid"}},          // 1.4 s
        {6, 3.0f, 0.0f, {"begin", "mid", "complete"}},
    };
    for (const Step& s : steps) {
        t.Frames(s.frames);
        EXPECT_NEAR(a, s.a, 1e-3f) << t.runtime.frameCount;
        EXPECT_NEAR(b, s.b, 1e-3f) << t.runtime.frameCount;
        EXPECT_EQ(calls, s.calls) << t.runtime.frameCount;
    }
    EXPECT_FALSE(seq.IsActive());
    // The callbacks held no place among the live tweens: none is left once the sequence ends.
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValues) {
    int passes = 0;
    NewSequence().Append(A(1.0f, 0.25f)).Append(A(2.0f, 0.25f)).AppendCallback([&] { ++passes; }).SetLoops(3);
    t.Frames(15);
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    t.Frames(12);
    // Frame 27 is 12 of 15 frames into the second step, which runs from 1 to 2.
    EXPECT_NEAR(a, 1.8f, 1e-3f);
    t.Frames(11); // second loop: back at the first step's start value, moving again
    // Frame 38 is 8 frames into the second pass of 30, and the first step lasts 15.
    EXPECT_NEAR(a, 8.0f / 15.0f, 1e-3f);
    t.Frames(60);
    EXPECT_EQ(passes, 3);
    EXPECT_NEAR(a, 2.0f, 1e-3f);
}

TEST_F(SequenceTest, YoyoSequencePlaysItsChildrenBackwards) {
    NewSequence().Append(A(1.0f, 0.5f)).Append(B(1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    t.Frames(60);
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    EXPECT_NEAR(b, 1.0f, 1e-3f);
    t.Frames(15); // backwards through b first
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    // Frame 120 ends the second loop, with a unwound last and both floats back at their start.
    t.Frames(45);
    EXPECT_NEAR(a, 0.0f, 1e-3f);
    EXPECT_NEAR(b, 0.0f, 1e-3f);
}

TEST_F(SequenceTest, EndlessSequenceRewindsAndRestarts) {
    Tween seq = NewSequence().Append(A(1.0f, 0.5f)).AppendInterval(0.5f).SetLoops(-1);
    t.Frames(75);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    // Takes effect at once, without a frame, and also pauses: a stays at 0 for ten frames until
    // Play().
    seq.Rewind();
    EXPECT_EQ(a, 0.0f);
    t.Frames(10);
    EXPECT_EQ(a, 0.0f);
    seq.Play();
    t.Frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRemainingCallbacks) {
    Tween seq = NewSequence().Append(A(1.0f, 1.0f)).AppendCallback([&] { calls.push_back("end"); });
    t.Frames(10);
    // Completing first carries a to its end and runs the callback 50 frames early, inside this
    // call.
    seq.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, StartedSequencesAndNestedTweensRefuseChanges) {
    Tween child = A(1.0f, 0.5f);
    Tween seq = NewSequence().Append(child);
    child.Kill(); // nested: controlled by its sequence only
    EXPECT_TRUE(child.IsActive());
    t.Frames(1);
    seq.Append(B(1.0f, 0.5f)); // too late: logged and ignored
    EXPECT_FALSE(t.logs.empty());
    // The refused Append must leave the length alone; accepted, it would have made 1.0 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, NestedDelayAndLoopsTakeTheirPlace) {
    // The delay of 0.25 s and two loops of 0.25 s fill 0.75 s, so b begins at frame 45 and is half
    // way at frame 60.
    NewSequence().Append(A(1.0f, 0.25f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo)).Append(B(1.0f, 0.5f));
    t.Frames(15);
    EXPECT_NEAR(a, 0.0f, 1e-3f);
    t.Frames(15);
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    t.Frames(15);
    EXPECT_NEAR(a, 0.0f, 1e-3f);
    EXPECT_NEAR(b, 0.0f, 1e-3f);
    t.Frames(15);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
}

} // namespace
} // namespace encore
