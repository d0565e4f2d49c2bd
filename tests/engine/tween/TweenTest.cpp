/*
 * Checks single tweens on plain values: easing, delays, loops, callbacks, the controls on a
 * handle, pooling of finished records, targets and waiting routines. FloatTo() makes a tween from
 * the fixture's value to a given end; a test then advances t by frames, 60 to the second, and
 * compares value and the list of calls. A tween does its work in the frame update, while controls
 * such as Kill, Complete and Rewind act inside the call, and the tests rely on that difference.
 * Tweens left to their default ease follow OutQuad.
 */
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace encore {
namespace {

// An empty component that serves as a tween target and as the owner of routines.
class Host : public Component {};

class TweenTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    float value = 0.0f;
    std::vector<std::string> calls;

    // Ease and start value are left open: the ease stays at its default unless a test sets one,
    // and the start is read through the getter when the tween begins, not here.
    Tween FloatTo(float to, float duration) {
        return TweenTo<float>([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    TweenManager& manager() { return TweenManager::Get(); }
};

TEST_F(TweenTest, ValuesFollowTheEaseAtKnownTimes) {
    struct Case {
        Ease ease;
        int frames;
        float expected; // tween 0 -> 10 over 1 s
    };
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.25; InOutQuad at a quarter
    // gives 2 * 0.25 * 0.25 = 0.125. OutBack overshoots on its way but must still land exactly on
    // the end value.
    const Case cases[] = {
        {Ease::Linear, 15, 2.5f},  {Ease::Linear, 30, 5.0f},   {Ease::OutQuad, 30, 7.5f},
        {Ease::InQuad, 30, 2.5f},  {Ease::InOutQuad, 15, 1.25f}, {Ease::OutQuad, 60, 10.0f},
        {Ease::OutBack, 60, 10.0f},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        Tween tw = FloatTo(10.0f, 1.0f).SetEase(c.ease);
        t.Frames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3f) << EaseName(c.ease) << " at frame " << c.frames;
        // Stops a tween that is still half way, or it would go on writing to value during the next
        // case. For the cases of 60 frames it has already ended and the call does nothing.
        tw.Kill();
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1.0f, 1.0f);
    t.Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationAppliesAtItsFirstUpdateInCreationOrder) {
    std::vector<int> order;
    FloatTo(1.0f, 0.0f).OnComplete([&] { order.push_back(1); });
    FloatTo(2.0f, 0.0f).OnComplete([&] { order.push_back(2); });
    // Not inside the call that made them.
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(order.empty());
    t.Frames(1);
    // Both took effect in one update, in the order they were asked for: the last one decides.
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { calls.push_back("start"); });
    t.Frames(15);
    // Frame 15 of a 30-frame delay. From 4 to 10 the half-way value is 7; a start read at creation
    // would give 5.
    value = 4.0f; // changed during the delay: the tween starts from here
    t.Frames(15);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    EXPECT_NEAR(value, 4.0f, 1e-3f);
    t.Frames(30);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        int frames;     // 0 -> 10 over 0.5 s (30 frames), linear
        float expected;
        bool active;
    };
    // Yoyo at frame 40 is 10 frames into the way back, with 20 of 30 left. Incremental at frame 75
    // has two whole loops of 10 behind it plus half of the third: 25. Frame 600 ends twenty yoyo
    // loops, an even number, so the next one runs forwards. An endless Restart on a loop boundary
    // (330 = 11 * 30) already shows the start of the next loop, whereas a finite one stays at its
    // end value.
    const Case cases[] = {
        {LoopType::Restart, 2, 45, 5.0f, true},     {LoopType::Restart, 2, 60, 10.0f, false},
        {LoopType::Yoyo, 2, 45, 5.0f, true},        {LoopType::Yoyo, 2, 40, 10.0f * 20 / 30, true},
        {LoopType::Yoyo, 2, 60, 0.0f, false},       {LoopType::Yoyo, 3, 90, 10.0f, false},
        {LoopType::Incremental, 3, 75, 25.0f, true}, {LoopType::Incremental, 3, 90, 30.0f, false},
        {LoopType::Yoyo, -1, 600 + 15, 5.0f, true}, {LoopType::Restart, -1, 330, 0.0f, true},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        Tween tw = FloatTo(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        t.Frames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3f) << int(c.type) << " loops " << c.loops << " frames " << c.frames;
        EXPECT_EQ(tw.IsActive(), c.active) << int(c.type) << " loops " << c.loops << " frames " << c.frames;
        tw.Kill();
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
    FloatTo(1.0f, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    t.Frames(45); // half way back: the value InQuad has at 1/2 (not 1 - InQuad(1/2))
    EXPECT_NEAR(value, 0.25f, 1e-3f);
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    int updates = 0;
    FloatTo(1.0f, 0.1f)
        .SetLoops(2)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    t.Frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    // Two loops of 0.1 s take 6 frames each. The 8 frames after the end must add no update.
    EXPECT_EQ(updates, 12);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expected;
        std::vector<std::string> calls;
    };
    // Completing moves the value to its end and runs OnComplete before OnKill; a plain kill leaves
    // the value at half way and runs OnKill alone.
    const Case cases[] = {{false, 5.0f, {"kill"}}, {true, 10.0f, {"complete", "kill"}}};
    for (const Case& c : cases) {
        value = 0.0f;
        calls.clear();
        Tween tw = FloatTo(10.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .OnComplete([&] { calls.push_back("complete"); })
                       .OnKill([&] { calls.push_back("kill"); });
        t.Frames(30);
        tw.Kill(c.complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(value, c.expected, 1e-3f);
        t.Frames(30);
        EXPECT_NEAR(value, c.expected, 1e-3f); // never moves again
        // Checked after 30 further frames, so a callback that ran a second time would show up too.
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TweenTest, RewindPutsBackTheStartAndPauses) {
    Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    // 15 frames of delay and 30 of movement, which is half of the way.
    t.Frames(45);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    tw.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_EQ(tw.Elapsed(), 0.0f);
    t.Frames(30);
    EXPECT_EQ(value, 0.0f);
    tw.Play(); // the delay plays again too
    t.Frames(15);
    EXPECT_NEAR(value, 0.0f, 1e-3f);
    t.Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // Sends the running tween back to 0; 6 of 60 frames then give 1.0. With the delay replayed,
    // value would still be 0.
    tw.Restart(false); // without the delay: moves at once
    t.Frames(6);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
}

TEST_F(TweenTest, PauseStopsTimeAndCompleteJumpsToTheEnd) {
    Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
    t.Frames(30);
    tw.Pause();
    t.Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(tw.Duration(), 1.0f);
    // Works on a paused tween as well and takes effect without a frame.
    tw.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, CompletingATweenWithoutEndFinishesItsLoop) {
    bool completed = false;
    Tween tw = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { completed = true; });
    // Two and a half loops of 60 frames, so Complete() has to finish the third from its middle.
    t.Frames(150);
    tw.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, DeadHandlesAreHarmlessEvenWhenTheRecordIsReused) {
    // Ends in the first frame, which leaves old as a handle to a finished tween.
    Tween old = FloatTo(1.0f, 0.0f);
    t.Frames(1);
    EXPECT_FALSE(old.IsActive());
    float other = 0.0f;
    Tween fresh = TweenTo<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // Every operation on the stale handle does nothing to the new tween in the reused slot.
    old.Kill();
    old.Pause();
    old.Complete();
    // The setters can still be chained on a dead handle. If they reached the new tween, the 3 s
    // delay would keep other at 0 in the check below, and FAIL() would run on its completion.
    old.SetLoops(5).SetDelay(3).OnComplete([] { FAIL(); });
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    t.Frames(60);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenTest, FinishedRecordsArePooled) {
    for (int i = 0; i < 8; ++i) FloatTo(1.0f, 0.05f);
    t.Frames(5);
    // Measured after one full round. Tweens of 0.05 s last 3 frames, so 5 frames end all eight,
    // and the 20 rounds that follow must manage with the records already there.
    const std::size_t capacity = manager().PoolCapacity();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 8; ++i) FloatTo(1.0f, 0.05f);
        t.Frames(5);
    }
    EXPECT_EQ(manager().PoolCapacity(), capacity);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, IntegersRoundAndColoursBlend) {
    int coins = 10;
    Color colour = colors::kBlack;
    std::vector<int> seen;
    // Steps of half a coin per frame over 6 frames: the first value is 10.5 before rounding, hence
    // at most 11, and the sequence may repeat a number but never fall.
    TweenTo<int>([&] { return coins; }, [&](int v) { coins = v; seen.push_back(v); }, 13, 0.1f).SetEase(Ease::Linear);
    TweenTo<Color>([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0.5f, 0, 0}, 1.0f).SetEase(Ease::Linear);
    t.Frames(30);
    EXPECT_EQ(coins, 13);
    EXPECT_LE(seen.front(), 11);
    EXPECT_EQ(seen.back(), 13);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.g, 0.25f, 1e-4f);
    // Alpha is blended like the other channels, here from 1 down to 0.
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeAddsToTheStartAndUnscaledIgnoresTheTimeScale) {
    value = 3.0f;
    // The end is the start plus 2, so 3 becomes 5 rather than 2.
    FloatTo(2.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    float real = 0.0f;
    TweenTo<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    t.runtime.timeScale = 0.0f;
    t.Frames(30);
    EXPECT_EQ(value, 3.0f); // game time frozen: the start was read but nothing moved
    EXPECT_NEAR(real, 0.5f, 1e-3f);
    t.runtime.timeScale = 1.0f;
    t.Frames(60);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenTest, TargetDestructionKillsTheTween) {
    Node& node = t.scene().CreateNode("ui");
    Host& host = node.AddComponent<Host>();
    // The target is the component, not its node: destroying host alone must end the tween while
    // the node lives on.
    FloatTo(10.0f, 1.0f).SetTarget(host).OnKill([&] { calls.push_back("kill"); });
    t.Frames(10);
    const float before = value;
    Destroy(&host);
    t.Frames(10);
    EXPECT_EQ(value, before);
    EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllReachesOnlyThatTarget) {
    Node& a = t.scene().CreateNode("a");
    Node& b = t.scene().CreateNode("b");
    float other = 0.0f;
    FloatTo(1.0f, 1.0f).SetTarget(a);
    NewSequence().Append(FloatTo(2.0f, 1.0f).SetTarget(a)); // adopts its child's target
    TweenTo<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(b);
    // Counts the plain tween and the sequence. The nested tween goes with its sequence and is not
    // counted a third time.
    EXPECT_EQ(KillTweens(a), 2);
    EXPECT_EQ(manager().ActiveCount(), 1u);
    t.Frames(60);
    EXPECT_EQ(other, 1.0f);
}

// The handle is taken by value, so the suspended routine keeps its own. calls is a reference and
// must outlive the routine; the test passes the fixture's list. The frame number recorded shows
// when the wait ended, not merely that it did.
Routine WaitForTween(Tween tween, std::vector<std::string>& calls) {
    co_await tween.WaitForCompletion();
    calls.push_back("done@" + std::to_string(Runtime::Get().frameCount));
}

TEST_F(TweenTest, RoutineWaitsForCompletionOrKill) {
    Node& node = t.scene().CreateNode("n");
    Host& host = node.AddComponent<Host>();
    StartRoutine(host, WaitForTween(FloatTo(1.0f, 0.5f), calls));
    // Would run for 300 frames, so within the 40 frames of this test it can end only by the kill.
    Tween killed = FloatTo(1.0f, 5.0f);
    StartRoutine(host, WaitForTween(killed, calls));
    t.Frames(10);
    killed.Kill();
    t.Frames(30);
    // The kill is seen in the next routines pass; completion in frame 30 is seen in frame 31.
    EXPECT_EQ(calls, (std::vector<std::string>{"done@11", "done@31"}));
}

TEST_F(TweenTest, CallbackMayKillAndCreateTweens) {
    // Declared before it is assigned because the callback holds it by reference and kills the
    // tween through it while that same tween is being updated.
    Tween a;
    a = FloatTo(1.0f, 0.5f).OnUpdate([&] {
        if (value > 0.5f) {
            a.Kill();
            FloatTo(-1.0f, 0.0f); // made inside the pass: applies next frame
        }
    });
    t.Frames(60);
    // Holds only if the killed tween writes nothing more; otherwise it would overwrite the -1 on
    // its way to 1.
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

} // namespace
} // namespace encore
