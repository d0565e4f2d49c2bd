#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_apart{0};
std::atomic<std::uintptr_t> g_apartBegin{0}, g_apartEnd{0};

[[maybe_unused]] void Count(const void* caller) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    if (at >= g_apartBegin.load(std::memory_order_relaxed) && at < g_apartEnd.load(std::memory_order_relaxed)) {
        g_apart.fetch_add(1, std::memory_order_relaxed);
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

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p; // counted by malloc
    throw std::bad_alloc();
}
#else
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#endif
void* operator new[](std::size_t size) { return operator new(size); }
// The non-throwing forms (the standard library's temporary buffers use them) must come from the
// same heap as the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size); // counted as the throwing form is
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace encore::test {
std::uint64_t AllocationCount() { return g_allocations.load(); }

void CountCallersApart(std::uintptr_t begin, std::uintptr_t end) {
    g_apartEnd.store(0);
    g_apartBegin.store(begin);
    g_apartEnd.store(end);
}

std::uint64_t ApartAllocationCount() { return g_apart.load(); }
} // namespace encore::test
