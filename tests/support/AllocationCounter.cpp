#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_apart{0};
// Code ranges whose allocations are counted apart: [begin, end) pairs, end 0 while unset.
constexpr int kApartRanges = 4;
std::atomic<std::uintptr_t> g_apartBegin[kApartRanges], g_apartEnd[kApartRanges];
std::atomic<int> g_apartCount{0};

[[maybe_unused]] void Count(const void* caller) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    const int ranges = g_apartCount.load(std::memory_order_relaxed);
    for (int i = 0; i < ranges; ++i) {
        if (at >= g_apartBegin[i].load(std::memory_order_relaxed) && at < g_apartEnd[i].load(std::memory_order_relaxed)) {
            g_apart.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
}
} // namespace

// Every heap allocation is counted where the C library hands it out, so the libraries' own
// (the physics engine's, the font rasterizer's) count as well as operator new. An address
// sanitizer build keeps its own allocator: there only operator new is counted.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count(__builtin_return_address(0));
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
} // extern "C"

// Every form of operator new is counted with its own caller, so that a C++ library's
// allocations (the GL driver's shader compiler's, say) are told by where they come from.
namespace {
void* NewFrom(std::size_t size, const void* caller) {
    Count(caller);
    return __libc_malloc(size ? size : 1);
}
} // namespace
#else
namespace {
void* NewFrom(std::size_t size, const void*) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
} // namespace
#endif
void* operator new(std::size_t size) {
    if (void* p = NewFrom(size, __builtin_return_address(0))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = NewFrom(size, __builtin_return_address(0))) return p;
    throw std::bad_alloc();
}
// The non-throwing forms (the standard library's temporary buffers use them) must come from the
// same heap as the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NewFrom(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return NewFrom(size, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace encore::test {
std::uint64_t AllocationCount() { return g_allocations.load(); }

bool CountCallersApart(std::uintptr_t begin, std::uintptr_t end) {
    const int i = g_apartCount.load();
    if (i == kApartRanges) return false;
    g_apartEnd[i].store(0);
    g_apartBegin[i].store(begin);
    g_apartEnd[i].store(end);
    g_apartCount.store(i + 1);
    return true;
}

std::uint64_t ApartAllocationCount() { return g_apart.load(); }
} // namespace encore::test
