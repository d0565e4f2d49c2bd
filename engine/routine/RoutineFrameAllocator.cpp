#include "engine/routine/RoutineFrameAllocator.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENCORE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ENCORE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ENCORE_POISON(p, n) ((void)(p), (void)(n))
#define ENCORE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace encore {
namespace {

// A free block stores the link to the next free block of its class in its first bytes.
struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, RoutineFrameAllocator::kClassCount> heads{};
    std::array<std::size_t, RoutineFrameAllocator::kClassCount> counts{};
};

// Never destroyed: a routine frame may be released while statics are torn down at exit. The
// blocks stay reachable through the heads, so leak checkers do not report them.
Pools& ThePools() {
    static Pools* pools = new Pools();
    return *pools;
}

constexpr std::size_t kNoClass = RoutineFrameAllocator::kClassCount;

std::size_t ClassOf(std::size_t bytes) {
    const std::size_t index = (bytes + RoutineFrameAllocator::kClassBytes - 1) / RoutineFrameAllocator::kClassBytes;
    return index == 0 ? 0 : (index <= RoutineFrameAllocator::kClassCount ? index - 1 : kNoClass);
}

constexpr std::size_t BlockBytes(std::size_t cls) { return (cls + 1) * RoutineFrameAllocator::kClassBytes; }

void Push(Pools& pools, std::size_t cls, void* block) {
    auto* free = static_cast<FreeBlock*>(block);
    free->next = pools.heads[cls];
    pools.heads[cls] = free;
    ++pools.counts[cls];
    ENCORE_POISON(block, BlockBytes(cls));
}

} // namespace

void* RoutineFrameAllocator::Allocate(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    if (cls == kNoClass) return ::operator new(bytes);
    Pools& pools = ThePools();
    if (FreeBlock* block = pools.heads[cls]) {
        ENCORE_UNPOISON(block, sizeof(FreeBlock));
        pools.heads[cls] = block->next;
        --pools.counts[cls];
        ENCORE_UNPOISON(block, BlockBytes(cls));
        return block;
    }
    return ::operator new(BlockBytes(cls));
}

void RoutineFrameAllocator::Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t cls = ClassOf(bytes);
    if (cls == kNoClass) {
        ::operator delete(block);
        return;
    }
    Push(ThePools(), cls, block);
}

std::size_t RoutineFrameAllocator::FreeCount(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    return cls == kNoClass ? 0 : ThePools().counts[cls];
}

} // namespace encore
