// Storage for the coroutine frames of routines: blocks in size classes of 64 bytes, taken from the
// heap a slab at a time, kept on free lists and handed out again, so starting a routine in a
// running game reuses the frame of one that ended instead of asking the heap. Frames larger
// than the biggest class use the heap.
// Main thread only (routines live on the main thread). In an address-sanitizer build the blocks
// on the free lists are poisoned, so a routine frame used after its end is still reported.
#pragma once

#include <cstddef>

namespace encore {

class RoutineFrameAllocator {
public:
    /// Granularity of the size classes, bytes.
    static constexpr std::size_t kClassBytes = 64;
    /// Size classes: frames up to kClassCount * kClassBytes bytes are pooled.
    static constexpr std::size_t kClassCount = 64;

    /// A block of at least `bytes` (a free one of its class when there is one).
    static void* Allocate(std::size_t bytes);
    /// Returns a block from Allocate with the same `bytes` to its free list.
    static void Release(void* block, std::size_t bytes) noexcept;
    /// Blocks on the free list of the class of `bytes` (tests).
    static std::size_t FreeCount(std::size_t bytes);
};

} // namespace encore
