// The per-component cache of the interface: entries found again, an entry renewed when its
// component's memory holds another one, rebuilds that keep live entries and drop released ones,
// and no heap use while the array has room.
#include "engine/ui/ComponentCache.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace encore {
namespace {

struct Thing : Object {};

TEST(ComponentCacheTest, FindsEntriesAgainAndRenewsAReleasedComponentsEntry) {
    ComponentCache<int> cache(16);
    alignas(Thing) unsigned char memory[sizeof(Thing)];
    auto* first = new (memory) Thing;
    auto [value, known] = cache.FindOrAdd(*first);
    EXPECT_FALSE(known);
    value = 7;
    EXPECT_TRUE(cache.FindOrAdd(*first).second);
    EXPECT_EQ(cache.FindOrAdd(*first).first, 7);

    // Another object in the same memory is not the first one: its entry starts afresh.
    first->~Thing();
    auto* second = new (memory) Thing;
    auto [renewed, knownAgain] = cache.FindOrAdd(*second);
    EXPECT_FALSE(knownAgain);
    EXPECT_EQ(renewed, 0);
    EXPECT_EQ(cache.Size(), 1u);
    second->~Thing();
}

TEST(ComponentCacheTest, RebuildsKeepLiveEntriesAndGrowOnlyWhenManyLive) {
    struct Case {
        std::size_t live;     // objects kept alive through the rebuilds
        std::size_t released; // objects added then released, one after another
        bool grows;
    };
    const Case cases[] = {
        {4, 200, false}, // stale entries are dropped: the array keeps its size
        {40, 10, true},  // more than a quarter live: the array doubles
    };
    for (const Case& c : cases) {
        ComponentCache<std::size_t> cache(64);
        const std::size_t capacity = cache.Capacity();
        std::vector<std::unique_ptr<Thing>> live;
        for (std::size_t i = 0; i < c.live; ++i) {
            live.push_back(std::make_unique<Thing>());
            cache.FindOrAdd(*live.back()).first = i + 1;
        }
        // Each released object at its own address, so none renews an entry of another.
        struct alignas(Thing) Room {
            unsigned char bytes[sizeof(Thing)];
        };
        std::vector<Room> rooms(c.released);
        for (Room& room : rooms) {
            auto* gone = new (room.bytes) Thing;
            cache.FindOrAdd(*gone);
            gone->~Thing();
        }
        EXPECT_EQ(cache.Capacity() > capacity, c.grows) << c.live << " live";
        EXPECT_LE(cache.Size(), cache.Capacity());
        for (std::size_t i = 0; i < c.live; ++i) {
            const auto [value, known] = cache.FindOrAdd(*live[i]);
            EXPECT_TRUE(known) << "live entry " << i << " lost";
            EXPECT_EQ(value, i + 1);
        }
    }
}

TEST(ComponentCacheTest, LookingUpAndAddingWithRoomAllocatesNothing) {
    ComponentCache<int> cache(256);
    std::vector<std::unique_ptr<Thing>> things;
    for (int i = 0; i < 100; ++i) things.push_back(std::make_unique<Thing>());
    const std::uint64_t before = test::AllocationCount();
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& thing : things) cache.FindOrAdd(*thing).first += 1;
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(cache.FindOrAdd(*things.front()).first, 3);
}

} // namespace
} // namespace encore
