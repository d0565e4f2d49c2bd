// Running frames reach no heap once everything on the course has been met once: after the first
// straight and the corner, the second straight (the same piece again: three coins and a good item
// in the left lane, mud across its far end) and the goal line are run without one allocation,
// pick-ups, pops, drains and the goal frame included.
#include "engine/scene/Log.h"
#include "game/character/CharacterCore.h"
#include "game/input/InputManager.h"
#include "tests/scenarios/run_to_goal/RunCourse.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace encore::test {
namespace {

using scenario::kCoinsPerSegment;

// Counts the events of interest without allocating (the observer runs inside measured frames).
struct EventCounts {
    static constexpr std::array<std::string_view, 5> kNames = {"CoinPicked", "PopularityValueUp", "PopularityValueDown",
                                                               "EndPlayerTurn", "PlayerReachGoal"};
    std::array<int, kNames.size()> counts{};

    void Observe(std::string_view event) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (event == kNames[i]) ++counts[i];
        }
    }
    int operator[](std::string_view name) const {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (name == kNames[i]) return counts[i];
        }
        return -1;
    }
};

TEST(SteadyFramesTest, TheSecondStraightAndTheGoalLineAllocateNothing) {
    TestRuntime t;
    EventCounts events;
    struct Observing {
        InGameEvents::Observer previous;
        ~Observing() { InGameEvents::SetObserver(std::move(previous)); }
    } observing{InGameEvents::SetObserver([&events](std::string_view channel, std::string_view event, std::int32_t) {
        if (channel == "GameEventType") events.Observe(event);
    })};
    scenario::RunCourse course(t.runtime);
    ASSERT_TRUE(course.Faults().empty()) << course.Faults().front();
    Node* character = course.Build();
    ASSERT_NE(character, nullptr);
    CharacterCore* core = character->GetComponent<CharacterCore>();
    ASSERT_NE(core, nullptr);
    t.Frames(3);

    // Press, start, and drag into the left lane (coins and good items), then hold.
    scenario::PressStartAndDragLeft(t, 2.0f);

    // The first straight and the corner: everything on the course is met once.
    for (int frame = 0; frame < 60 * 30 && events["EndPlayerTurn"] == 0; ++frame) t.Frames(1);
    ASSERT_EQ(events["EndPlayerTurn"], 1);
    const EventCounts before = events;

    // The second straight and the goal line, frame by frame. Log lines (a haptic's) are counted
    // instead of stored, as storing them would allocate in the measured frames.
    int logLines = 0;
    Log::Sink testSink = Log::SetSink([&logLines](LogLevel, std::string_view) { ++logLines; });
    std::uint64_t allocations = 0;
    int framesAllocating = 0;
    for (int frame = 0; frame < 60 * 30 && !core->IsReachedGoal(); ++frame) {
        const std::uint64_t start = AllocationCount();
        t.Frames(1);
        const std::uint64_t used = AllocationCount() - start;
        allocations += used;
        framesAllocating += used > 0 ? 1 : 0;
    }
    Log::SetSink(std::move(testSink));
    ASSERT_TRUE(core->IsReachedGoal());
    EXPECT_EQ(allocations, 0u) << "in " << framesAllocating << " frames of the second straight";

    // The measured frames held the pick-ups and the drain.
    EXPECT_EQ(events["CoinPicked"] - before["CoinPicked"], kCoinsPerSegment);
    EXPECT_EQ(events["PopularityValueUp"] - before["PopularityValueUp"], 1);
    EXPECT_GE(events["PopularityValueDown"] - before["PopularityValueDown"], 2);
    EXPECT_EQ(events["PlayerReachGoal"], 1);
    EXPECT_GE(logLines, 1) << "the good item's haptic is logged in the measured frames";
}

} // namespace
} // namespace encore::test
