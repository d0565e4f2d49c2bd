#include "engine/physics/PhysicsMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>

namespace encore::physics_memory {

namespace {

// Size classes are powers of two from 16 bytes to 64 KiB; larger requests go to the heap and
// back. A block carries a header before the bytes it serves (16 bytes keep them aligned).
// New blocks are cut from chunks of 1 MiB taken from the heap: a busy moment that needs more
// blocks than ever before (a burst of bodies forming many new pairs) reaches the heap once per
// chunk, not once per block; the pages of a chunk become resident only as blocks are cut.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr int kClasses = 13; // 16 << 12 = 64 KiB
constexpr std::uint32_t kMagic = 0x50485953u;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

struct Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[kClasses] = {};
std::size_t g_kept = 0;
unsigned char* g_chunk = nullptr; // the rest of the current chunk
std::size_t g_chunkLeft = 0;
std::size_t g_chunks = 0;

unsigned char* Cut(std::size_t bytes) {
    if (g_chunkLeft < bytes) {
        // The rest of the old chunk (less than one block of this class) stays unused.
        g_chunk = static_cast<unsigned char*>(std::malloc(kChunk));
        if (!g_chunk) {
            g_chunkLeft = 0;
            return nullptr;
        }
        g_chunkLeft = kChunk;
        ++g_chunks;
    }
    unsigned char* block = g_chunk;
    g_chunk += bytes;
    g_chunkLeft -= bytes;
    return block;
}

int ClassOf(std::size_t size) {
    std::size_t capacity = 16;
    for (int c = 0; c < kClasses; ++c, capacity <<= 1) {
        if (size <= capacity) return c;
    }
    return -1;
}

void* Allocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c >= 0 && g_free[c]) {
        FreeBlock* block = g_free[c];
        g_free[c] = block->next;
        --g_kept;
        return block;
    }
    auto* raw = c >= 0 ? Cut((std::size_t{16} << c) + kHeader) : static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!raw) return nullptr;
    auto* header = reinterpret_cast<Header*>(raw);
    header->magic = kMagic;
    header->sizeClass = c >= 0 ? static_cast<std::uint32_t>(c) : kLarge;
    return raw + kHeader;
}

void Release(void* p) {
    if (!p) return;
    auto* bytes = static_cast<unsigned char*>(p);
    const auto* header = reinterpret_cast<const Header*>(bytes - kHeader);
    if (header->magic != kMagic || header->sizeClass == kLarge) {
        std::free(header->magic == kMagic ? bytes - kHeader : bytes);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = g_free[header->sizeClass];
    g_free[header->sizeClass] = block;
    ++g_kept;
}

// Before main: every block the physics engine asks for comes from here, so every block it
// frees was made here.
const bool g_installed = [] {
    btAlignedAllocSetCustom(&Allocate, &Release);
    return true;
}();

} // namespace

bool Installed() { return g_installed; }

std::size_t KeptBlocks() { return g_kept; }

std::size_t Chunks() { return g_chunks; }

} // namespace encore::physics_memory
