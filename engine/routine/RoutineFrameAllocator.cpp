#include "engine/routine/RoutineFrameAllocator.h"

#include <algorithm>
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

// Every block starts with a header that links it into its free list while it is free; the frame
// follows the header. The header is never poisoned, so leak checkers can follow the list while
// the frames themselves are poisoned whole.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    Header* next;
};

struct Pools {
    std::array<Header*, RoutineFrameAllocator::kClassCount> heads{};
    std::array<std::size_t, RoutineFrameAllocator::kClassCount> counts{};
};

// Never destroyed: a routine frame may be released while statics are torn down at exit. The
// blocks stay reachable through the heads, so leak checkers do not report them.
Pools& ThePools() {
    static Pools* pools = new Pools();
    return *pools;
}

constexpr std::size_t kNoClass = RoutineFrameAllocator::kClassCount;
// Blocks are taken from the heap in slabs of about this many bytes, at most this many blocks.
constexpr std::size_t kSlabBytes = 8192;
constexpr std::size_t kSlabMaxBlocks = 32;

std::size_t ClassOf(std::size_t bytes) {
    const std::size_t index = (bytes + RoutineFrameAllocator::kClassBytes - 1) / RoutineFrameAllocator::kClassBytes;
    return index == 0 ? 0 : (index <= RoutineFrameAllocator::kClassCount ? index - 1 : kNoClass);
}

constexpr std::size_t FrameBytes(std::size_t cls) { return (cls + 1) * RoutineFrameAllocator::kClassBytes; }

void* FrameOf(Header* header) { return header + 1; }
Header* HeaderOf(void* frame) { return static_cast<Header*>(frame) - 1; }

} // namespace

void* RoutineFrameAllocator::Allocate(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    if (cls == kNoClass) return ::operator new(bytes);
    Pools& pools = ThePools();
    if (Header* header = pools.heads[cls]) {
        pools.heads[cls] = header->next;
        --pools.counts[cls];
        ENCORE_UNPOISON(FrameOf(header), FrameBytes(cls));
        return FrameOf(header);
    }
    // None free: a slab of several blocks comes from the heap at once, the others go on the
    // free list, so a burst of routines of one kind (a dozen fragments fading) costs one
    // allocation the first time and none after.
    const std::size_t blockBytes = sizeof(Header) + FrameBytes(cls);
    const std::size_t blocks = std::clamp<std::size_t>(kSlabBytes / blockBytes, 1, kSlabMaxBlocks);
    auto* slab = static_cast<unsigned char*>(::operator new(blocks * blockBytes));
    for (std::size_t i = blocks - 1; i > 0; --i) {
        Header* header = reinterpret_cast<Header*>(slab + i * blockBytes);
        header->next = pools.heads[cls];
        pools.heads[cls] = header;
        ++pools.counts[cls];
        ENCORE_POISON(FrameOf(header), FrameBytes(cls));
    }
    return FrameOf(reinterpret_cast<Header*>(slab));
}

void RoutineFrameAllocator::Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t cls = ClassOf(bytes);
    if (cls == kNoClass) {
        ::operator delete(block);
        return;
    }
    Pools& pools = ThePools();
    Header* header = HeaderOf(block);
    header->next = pools.heads[cls];
    pools.heads[cls] = header;
    ++pools.counts[cls];
    ENCORE_POISON(block, FrameBytes(cls));
}

std::size_t RoutineFrameAllocator::FreeCount(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    return cls == kNoClass ? 0 : ThePools().counts[cls];
}

} // namespace encore
