/*
 * Checks that freed coroutine frames are handed out again by size class rather than fetched from
 * the heap. Allocate and Release are first driven directly, with the allocation counter telling a
 * pool hit from a heap call. Real routines then run, end and get stopped through the scheduler
 * while that counter has to stand still. The pool is reached through static calls, so blocks
 * released by one case can still be there for the next.
 */
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineFrameAllocator.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace encore {
namespace {

class AllocatingOwner : public Component {};

Routine CountFrames(int frames, int& done) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    ++done;
}

Routine Nested(int& done) {
    co_await CountFrames(2, done);
    co_await WaitForSeconds(0.05);
    ++done;
}

TEST(RoutineFrameAllocatorTest, BlocksOfOneClassAreHandedOutAgain) {
    struct Case {
        std::size_t first, second;
        bool sameBlock;
    };
    // One byte past the largest size the classes cover, so no class can serve it.
    const std::size_t big = RoutineFrameAllocator::kClassCount * RoutineFrameAllocator::kClassBytes + 1;
    const Case cases[] = {
        {100, 128, true},  // both in the 65..128 class
        {100, 64, false},  // 64 is the class below
        {1, 64, true},     // the smallest class
        {big, big, false}, // beyond the last class: straight from the heap and back
    };
    for (const Case& c : cases) {
        void* a = RoutineFrameAllocator::Allocate(c.first);
        RoutineFrameAllocator::Release(a, c.first);
        // Read after a was released: when both sizes share a class, the count includes that block
        // and the next Allocate lowers it by one.
        const std::size_t freeBefore = RoutineFrameAllocator::FreeCount(c.second);
        const std::uint64_t allocsBefore = test::AllocationCount();
        void* b = RoutineFrameAllocator::Allocate(c.second);
        const std::uint64_t allocs = test::AllocationCount() - allocsBefore;
        if (c.sameBlock) {
            EXPECT_EQ(a, b) << c.first << " then " << c.second;
            EXPECT_EQ(allocs, 0u) << c.first << " then " << c.second;
            EXPECT_EQ(RoutineFrameAllocator::FreeCount(c.second), freeBefore - 1);
        } else {
            // A pooled size costs a heap call only if its class list was empty, which depends on
            // what ran earlier.
            EXPECT_EQ(allocs, c.second >= big ? 1u : (freeBefore == 0 ? 1u : 0u));
        }
        RoutineFrameAllocator::Release(b, c.second);
    }
}

TEST(RoutineFrameAllocatorTest, RestartingEndedRoutinesReachesNoHeap) {
    test::TestRuntime t;
    Node& node = t.scene().CreateNode("owner");
    AllocatingOwner& owner = node.AddComponent<AllocatingOwner>();
    int done = 0;
    // First pass: the scheduler's lists and the frame pool grow to what these routines need.
    StartRoutine(owner, CountFrames(3, done));
    StartRoutine(owner, Nested(done));
    t.Frames(10);
    // CountFrames adds one; Nested adds two, one through its inner CountFrames and one itself,
    // after 2 + 3 frames.
    ASSERT_EQ(done, 3);

    const std::uint64_t before = test::AllocationCount();
    for (int round = 0; round < 5; ++round) {
        RoutineHandle a = StartRoutine(owner, CountFrames(3, done));
        RoutineHandle b = StartRoutine(owner, Nested(done));
        t.Frames(1);
        StopRoutine(a); // a stopped frame goes back to the pool as well as a finished one
        t.Frames(10);
        EXPECT_FALSE(IsRoutineRunning(b));
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // Each round adds 2, both from Nested: a is stopped after one of its three frames and never
    // reaches its increment. 3 + 5 * 2 = 13.
    EXPECT_EQ(done, 3 + 5 * 2);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(RoutineFrameAllocatorTest, FreedBlocksArePoisonedForTheAddressSanitizer) {
    void* block = RoutineFrameAllocator::Allocate(200);
    EXPECT_EQ(__asan_address_is_poisoned(block), 0);
    RoutineFrameAllocator::Release(block, 200);
    EXPECT_NE(__asan_address_is_poisoned(block), 0);
    // Offset 150 lies well inside the 200 bytes, so the poison has to cover the body of the block
    // and not just its start.
    EXPECT_NE(__asan_address_is_poisoned(static_cast<char*>(block) + 150), 0);
    void* again = RoutineFrameAllocator::Allocate(200);
    EXPECT_EQ(again, block);
    EXPECT_EQ(__asan_address_is_poisoned(static_cast<char*>(again) + 150), 0);
    RoutineFrameAllocator::Release(again, 200);
}
#endif

} // namespace
} // namespace encore
