// Tweens of asleep nodes: paused while their node sleeps, resumed where they stopped, or caught
// up on a catch-up wake to exactly the values a twin that never slept has, and still reached by
// kills, destruction and creation order.
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace encore {
namespace {

struct PoseCase {
    const char* name;
    std::function<Tween(Node&)> make;
    int framesBefore; ///< frames played before the sleep
    int framesAsleep;
    float timeScaleAsleep = 1.0f; ///< game speed while asleep (unscaled tweens ignore it)
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

const PoseCase kPoseCases[] = {
    {"LoopingSpin",
     [](Node& n) {
         return TweenLocalRotate(n, Vec3(0.0f, 360.0f, 0.0f), 0.7f, RotateMode::FullWay)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Restart);
     },
     5, 200},
    {"YoyoFloat",
     [](Node& n) { return TweenLocalMoveY(n, 1.5f, 0.9f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo); }, 3,
     117},
    {"DelayedSpinWithoutEnd",
     [](Node& n) {
         return TweenLocalRotate(n, Vec3(0.0f, 360.0f, 0.0f), 0.7f, RotateMode::FullWay)
             .SetDelay(0.3f)
             .SetLoops(-1, LoopType::Incremental);
     },
     5, 150, 0.7f},
    {"DelayEndsWhileAsleep", [](Node& n) { return TweenMove(n, Vec3(4.0f, 0.0f, 2.0f), 2.0f).SetDelay(0.5f); }, 10, 40},
    {"StartsAsleep", [](Node& n) { return TweenScale(n, 3.0f, 1.0f); }, 0, 33},
    {"SlowMotionAsleep", [](Node& n) { return TweenMove(n, Vec3(9.0f, 1.0f, 0.0f), 3.0f); }, 7, 61, 0.3f},
    {"UnscaledInSlowMotion", [](Node& n) { return TweenMove(n, Vec3(9.0f, 1.0f, 0.0f), 3.0f).SetUnscaled(); }, 7, 61,
     0.3f},
    {"Sequence",
     [](Node& n) {
         return NewSequence()
             .Append(TweenMoveY(n, 2.0f, 0.4f))
             .Append(TweenLocalRotate(n, Vec3(0.0f, 90.0f, 0.0f), 0.6f))
             .SetLoops(-1, LoopType::Yoyo);
     },
     4, 95},
};

class TweenSleepPoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(TweenSleepPoseTest, ACatchUpWakeLandsExactlyWhereATwinThatNeverSleptIs) {
    const PoseCase& c = GetParam();
    test::TestRuntime t;
    Node& segment = t.scene().CreateNode("segment");
    Node& sleeper = segment.CreateChild("sleeper");
    Node& twin = t.scene().CreateNode("twin");
    if (c.framesBefore == 0) segment.SetAsleep(true);
    c.make(sleeper);
    c.make(twin);
    t.Frames(c.framesBefore);
    segment.SetAsleep(true);
    const Vec3 frozen = sleeper.LocalPosition();
    const Quat frozenRotation = sleeper.LocalRotation();
    t.runtime.timeScale = c.timeScaleAsleep;
    t.Frames(c.framesAsleep);
    t.runtime.timeScale = 1.0f;
    EXPECT_EQ(sleeper.LocalPosition(), frozen);
    EXPECT_EQ(sleeper.LocalRotation(), frozenRotation);
    EXPECT_EQ(TweenManager::Get().AsleepCount(), 1u);
    segment.SetAsleep(false, WakeMode::CatchUp);
    // At once, before the next frame is drawn, and then frame after frame.
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(sleeper.LocalPosition(), twin.LocalPosition()) << "frame " << frame << " after the wake";
        ASSERT_EQ(sleeper.LocalRotation(), twin.LocalRotation()) << "frame " << frame << " after the wake";
        ASSERT_EQ(sleeper.LocalScale(), twin.LocalScale()) << "frame " << frame << " after the wake";
        t.Frames(1);
    }
    EXPECT_EQ(TweenManager::Get().AsleepCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenSleepPoseTest, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TweenSleepTest : public ::testing::Test {
protected:
    test::TestRuntime t;
    Node& segment = t.scene().CreateNode("segment");
    Node& item = segment.CreateChild("item");
    Node& twin = t.scene().CreateNode("twin");
    TweenManager& manager() { return TweenManager::Get(); }
};

TEST_F(TweenSleepTest, AResumeWakeGoesOnFromWhereTheTweenStopped) {
    std::vector<float> twinPath; // the twin's height after each frame
    TweenMoveY(twin, 10.0f, 2.0f).SetEase(Ease::Linear);
    TweenMoveY(item, 10.0f, 2.0f).SetEase(Ease::Linear);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            t.Frames(1);
            twinPath.push_back(twin.Position().y);
        }
    };
    frames(60);
    segment.SetAsleep(true);
    frames(45);
    segment.SetAsleep(false);
    EXPECT_EQ(item.Position().y, twinPath[59]);
    frames(1);
    EXPECT_EQ(item.Position().y, twinPath[60]) << "the frames asleep did not count";
}

TEST_F(TweenSleepTest, ATweenEndingWhileAsleepCompletesOnceWhenCaughtUp) {
    int completed = 0, killed = 0;
    TweenMoveY(item, 3.0f, 0.5f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    t.Frames(5);
    segment.SetAsleep(true);
    t.Frames(120);
    EXPECT_EQ(completed, 0) << "a paused tween does not end";
    segment.SetAsleep(false, WakeMode::CatchUp);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(item.Position().y, 3.0f);
    t.Frames(1);
    EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenSleepTest, KillsAndDestructionReachAsleepTweens) {
    int killed = 0;
    TweenMoveY(item, 3.0f, 5.0f).OnKill([&] { ++killed; });
    Node& other = segment.CreateChild("other");
    TweenMoveY(other, 3.0f, 5.0f).OnKill([&] { ++killed; });
    segment.SetAsleep(true);
    t.Frames(1);
    EXPECT_EQ(manager().AsleepCount(), 2u);
    EXPECT_EQ(KillTweens(item), 1);
    EXPECT_EQ(killed, 1);
    Destroy(&segment);
    t.Frames(2);
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(manager().ActiveCount(), 0u);
    EXPECT_EQ(manager().AsleepCount(), 0u);
    // The records went back to the pool: new tweens reuse them.
    const std::size_t capacity = manager().PoolCapacity();
    TweenMoveY(twin, 1.0f, 1.0f);
    TweenMoveY(twin, 2.0f, 1.0f);
    EXPECT_EQ(manager().PoolCapacity(), capacity);
}

TEST_F(TweenSleepTest, WokenTweensUpdateInCreationOrderAgain) {
    std::vector<std::string> order;
    const auto tracked = [&](Node& n, std::string label) {
        TweenMoveY(n, 5.0f, 10.0f).OnUpdate([&order, label] { order.push_back(label); });
    };
    tracked(twin, "a");
    tracked(item, "b");
    tracked(twin, "c");
    segment.SetAsleep(true);
    t.Frames(3);
    segment.SetAsleep(false);
    order.clear();
    t.Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TweenSleepTest, AnAsleepTweenGivenAnAwakeTargetComesBackWithTheNextWake) {
    // Bound to the item, the tween is set aside with it; bound again to the twin, it follows the
    // twin's sleep from then on, so the next wake anywhere puts it back.
    Tween tween = TweenMoveY(item, 5.0f, 10.0f).SetEase(Ease::Linear);
    Node& other = t.scene().CreateNode("other");
    segment.SetAsleep(true);
    other.SetAsleep(true);
    t.Frames(2);
    ASSERT_EQ(manager().AsleepCount(), 1u);
    tween.SetTarget(twin);
    other.SetAsleep(false);
    EXPECT_EQ(manager().AsleepCount(), 0u);
    const float before = twin.Position().y;
    t.Frames(1);
    EXPECT_GT(twin.Position().y, before) << "it plays on the twin, awake";
}

TEST_F(TweenSleepTest, ATweenCallbackMayWakeANodeInTheMiddleOfThePhase) {
    TweenLocalRotate(item, Vec3(0.0f, 360.0f, 0.0f), 0.8f, RotateMode::FullWay).SetLoops(-1);
    Node& itemTwin = t.scene().CreateNode("itemTwin");
    TweenLocalRotate(itemTwin, Vec3(0.0f, 360.0f, 0.0f), 0.8f, RotateMode::FullWay).SetLoops(-1);
    segment.SetAsleep(true);
    int frames = 0;
    TweenMoveY(twin, 1.0f, 10.0f).OnUpdate([&] {
        if (++frames == 50) segment.SetAsleep(false, WakeMode::CatchUp);
    });
    t.Frames(50);
    EXPECT_EQ(item.LocalRotation(), itemTwin.LocalRotation()) << "caught up at the end of that phase";
    t.Frames(7);
    EXPECT_EQ(item.LocalRotation(), itemTwin.LocalRotation());
}

// A tween paused as its node falls asleep is left alone by the wake: it tells the frames it
// missed, and its owner can move it on by them to the very frame it ends in, where a twin that
// never slept ends, whatever the frame times.
TEST_F(TweenSleepTest, APausedAsleepTweenTellsTheFramesItMissedAndCatchesUpToItsEnd) {
    const double frameTimes[] = {1.0 / 60.0, 1.0 / 45.0, 1.0 / 90.0, 1.0 / 30.0};
    const Tween twinMove = TweenMoveY(twin, 10.0f, 1.0f).SetEase(Ease::Linear);
    const Tween move = TweenMoveY(item, 10.0f, 1.0f).SetEase(Ease::Linear);
    t.Frames(20);
    segment.SetAsleep(true);
    move.Pause();
    std::uint64_t ended = 0; // the missed frame the twin ends in
    for (std::uint64_t frame = 0; frame < 70; ++frame) {
        t.runtime.Step(frameTimes[frame % 4]);
        if (ended == 0 && !twinMove.IsActive()) ended = frame;
    }
    ASSERT_GT(ended, 0u);
    std::vector<TweenManager::PhaseTimes> missed, after;
    manager().MissedPhases(move, missed);
    ASSERT_EQ(missed.size(), 70u); // no two frames in a row alike
    EXPECT_EQ(missed[1].scaled, static_cast<float>(frameTimes[1]));
    manager().MissedPhases(twinMove, after);
    EXPECT_TRUE(after.empty()) << "never set aside";
    const float stoppedAt = item.Position().y;
    segment.SetAsleep(false, WakeMode::CatchUp);
    EXPECT_EQ(item.Position().y, stoppedAt) << "a paused tween does not catch up";
    manager().MissedPhases(move, after);
    EXPECT_TRUE(after.empty()) << "no longer set aside";
    move.Play();
    EXPECT_EQ(manager().CatchUp(move, missed, 0), ended + 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(item.Position().y, twin.Position().y);
}

} // namespace
} // namespace encore
