// The sprite cache: a saved page comes back pixel for pixel with the same sprites and packing, a
// damaged or stale file is refused (logged) without touching the atlas and is saved over, the key
// follows the sprite files, and the interface fills its atlas from the cache of its runtime.
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/DataService.h"
#include "engine/scene/Log.h"
#include "engine/ui/SpriteAssetFiles.h"
#include "engine/ui/SpriteAtlasCache.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace encore::test {
namespace {

constexpr const char* kCacheDot = R"({"size": [8, 8], "layers": [{"shape": "circle", "position": [4, 4], "size": [8, 8], "color": "#ff8000"}]})";

// A page as the interface makes it: the built-in shapes, then the sprite files.
struct CachePage {
    UiAtlas atlas{1024};
    SpriteLibrary library{atlas, SpriteLibrary::Start::Empty};

    void Draw(const AssetFolders& folders) {
        library.AddBuiltIns();
        DataErrors errors;
        SpriteAssetFiles::LoadInto(library, folders, errors);
        ASSERT_TRUE(errors.Empty()) << errors.Lines()[0];
    }
};

void ExpectSamePage(const CachePage& a, CachePage& b) {
    EXPECT_TRUE(a.atlas.Pixels() == b.atlas.Pixels());
    ASSERT_EQ(a.library.Count(), b.library.Count());
    for (const Sprite* sprite : a.library.All()) {
        const Sprite* copy = b.library.Find(sprite->name);
        ASSERT_NE(copy, nullptr) << sprite->name;
        EXPECT_EQ(copy->uv.x, sprite->uv.x);
        EXPECT_EQ(copy->uv.y, sprite->uv.y);
        EXPECT_EQ(copy->uv.width, sprite->uv.width);
        EXPECT_EQ(copy->uv.height, sprite->uv.height);
        EXPECT_EQ(copy->size, sprite->size);
        EXPECT_EQ(copy->border, sprite->border);
    }
}

TEST(SpriteAtlasCache, SavedPageComesBackIdentical) {
    TempFolder assets, cacheFolder;
    assets.Write("sprites/Dot.json", kCacheDot);
    const AssetFolders folders(assets.path);
    TestRuntime t;
    SpriteAtlasCache& cache = t.runtime.GetService<SpriteAtlasCache>();
    cache.SetFolder(cacheFolder.path / "cache");
    const std::uint64_t key = SpriteAtlasCache::Key(UiAtlas(1024), &folders);

    CachePage drawn;
    drawn.Draw(folders);
    ASSERT_TRUE(cache.Save(key, drawn.atlas, drawn.library));
    ASSERT_TRUE(cacheFolder.Has(std::string("cache/") + SpriteAtlasCache::kFileName));
    EXPECT_EQ(cacheFolder.Count(), 1); // the fresh name was renamed, not left behind

    CachePage restored;
    ASSERT_TRUE(cache.Restore(key, restored.atlas, restored.library));
    ExpectSamePage(drawn, restored);
    // Glyphs and later sprites are packed after the restored ones exactly as after the drawn ones.
    EXPECT_EQ(restored.atlas.Allocate(300, 40), drawn.atlas.Allocate(300, 40));
    EXPECT_TRUE(t.logs.empty()) << t.logs[0];

    // Another key (other sprites) leaves a fresh page alone and says why.
    CachePage other;
    EXPECT_FALSE(cache.Restore(key + 1, other.atlas, other.library));
    EXPECT_EQ(other.library.Count(), 0u);
    ASSERT_EQ(t.logs.size(), 1u);
    EXPECT_NE(t.logs[0].find("was made from other sprites; the sprites are drawn again"), std::string::npos) << t.logs[0];
}

TEST(SpriteAtlasCache, DamagedFilesAreRefusedWithoutTouchingThePage) {
    TempFolder assets;
    assets.Write("sprites/Dot.json", kCacheDot);
    const AssetFolders folders(assets.path);
    CachePage drawn;
    drawn.Draw(folders);
    const std::uint64_t key = 42;
    const std::string good = SpriteAtlasCache::Encode(key, drawn.atlas, drawn.library);
    const std::vector<std::uint8_t> fresh = UiAtlas(1024).Pixels();

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "is not a sprite cache file"},
        {"other bytes", [](std::string) { return std::string(4096, 'x'); }, "is not a sprite cache file"},
        {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }, "is damaged"},
        {"last byte lost", [](std::string b) { return b.substr(0, b.size() - 1); }, "is damaged"},
        {"a byte more", [](std::string b) { return b + '\0'; }, "is damaged"},
        {"one pixel changed", [](std::string b) { b[b.size() / 2] ^= 0x10; return b; }, "is damaged"},
        {"a name changed", [](std::string b) { b[60] ^= 0x01; return b; }, "is damaged"},
        // Sealed again after the change, as a file written by a faulty program would be.
        {"a sprite off the page", [](std::string b) {
             b.resize(b.size() - 8);
             std::uint32_t nameBytes = 0;
             std::memcpy(&nameBytes, b.data() + 40, 4); // after the magic, format, key, size, packing and count
             const float two = 2.0f;
             std::memcpy(b.data() + 44 + nameBytes, &two, 4); // the first sprite's left edge
             return SpriteAtlasCache::Sealed(b);
         }, "has a damaged sprite table"},
        {"a table longer than the file", [](std::string b) {
             b.resize(b.size() - 8);
             const std::uint32_t count = 1u << 30;
             std::memcpy(b.data() + 36, &count, 4);
             return SpriteAtlasCache::Sealed(b);
         }, "has a damaged sprite table"},
        {"a sprite left out of the table", [](std::string b) {
             b.resize(b.size() - 8);
             std::uint32_t count = 0;
             std::memcpy(&count, b.data() + 36, 4);
             --count;
             std::memcpy(b.data() + 36, &count, 4);
             return SpriteAtlasCache::Sealed(b);
         }, "does not hold the pixels its table names"},
    };
    for (const Case& c : cases) {
        CachePage page;
        std::string problem;
        EXPECT_FALSE(SpriteAtlasCache::Decode(c.damage(good), key, page.atlas, page.library, problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(page.library.Count(), 0u) << c.what;
        EXPECT_TRUE(page.atlas.Pixels() == fresh) << c.what;
    }
    CachePage page;
    std::string problem;
    EXPECT_FALSE(SpriteAtlasCache::Decode(good, key ^ 1, page.atlas, page.library, problem));
    EXPECT_EQ(problem, "was made from other sprites");
    EXPECT_TRUE(SpriteAtlasCache::Decode(good, key, page.atlas, page.library, problem)) << problem;
}

TEST(SpriteAtlasCache, KeyFollowsTheSpriteFiles) {
    TempFolder assets;
    const UiAtlas atlas(1024);
    const AssetFolders folders(assets.path);
    const std::uint64_t builtInsOnly = SpriteAtlasCache::Key(atlas, nullptr);
    EXPECT_EQ(SpriteAtlasCache::Key(atlas, &folders), builtInsOnly);
    assets.Write("sprites/Dot.json", kCacheDot);
    const std::uint64_t withDot = SpriteAtlasCache::Key(atlas, &folders);
    EXPECT_NE(withDot, builtInsOnly);
    EXPECT_EQ(SpriteAtlasCache::Key(atlas, &folders), withDot);
    assets.Write("sprites/Dot.json", std::string(kCacheDot) + " ");
    EXPECT_NE(SpriteAtlasCache::Key(atlas, &folders), withDot);
    assets.Write("sprites/Dot.json", kCacheDot);
    assets.Write("sprites/flags/Dot.json", kCacheDot);
    EXPECT_NE(SpriteAtlasCache::Key(atlas, &folders), withDot);
    EXPECT_NE(SpriteAtlasCache::Key(UiAtlas(512), nullptr), builtInsOnly);
}

// The interface of a runtime with a cache draws its sprites once, saves them, and the next
// runtime copies them back; a file damaged in between is drawn over and saved again.
TEST(SpriteAtlasCache, InterfaceFillsItsAtlasFromTheCache) {
    TempFolder assets, cacheFolder;
    assets.Write("sprites/Dot.json", kCacheDot);
    const std::string file = std::string("cache/") + SpriteAtlasCache::kFileName;
    const DataRegistry registry;
    const auto boot = [&](std::vector<std::uint8_t>& pixels, std::vector<std::string>& logs) {
        TestRuntime t;
        t.runtime.GetService<SpriteAtlasCache>().SetFolder(cacheFolder.path / "cache");
        t.runtime.GetService<DataService>().Configure(registry, AssetFolders(assets.path));
        UiSystem& ui = t.runtime.GetService<UiSystem>();
        EXPECT_NE(ui.Sprites().Find("Dot"), nullptr);
        EXPECT_NE(ui.Sprites().Find("Circle"), nullptr);
        pixels = ui.Atlas().Pixels();
        logs = t.logs;
    };
    std::vector<std::uint8_t> first, second, third;
    std::vector<std::string> logs;
    boot(first, logs);
    ASSERT_TRUE(cacheFolder.Has(file));
    const std::string saved = cacheFolder.Read(file);
    boot(second, logs);
    EXPECT_TRUE(second == first);
    EXPECT_TRUE(logs.empty());

    cacheFolder.Write(file, saved.substr(0, saved.size() - 100));
    boot(third, logs);
    EXPECT_TRUE(third == first);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("is damaged"), std::string::npos) << logs[0];
    EXPECT_EQ(cacheFolder.Read(file), saved);
}

} // namespace
} // namespace encore::test
