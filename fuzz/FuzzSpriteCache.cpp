// The sprite cache on hostile bytes: the input is sealed with its checksum first, so the table
// and the pixels behind the seal are what is explored. A file is refused with a reason and the
// page left fresh, or put back whole with every sprite on the page; never a crash.
#include "engine/ui/SpriteAtlasCache.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiAtlas.h"
#include "fuzz/FuzzInput.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    constexpr int kPage = 64;
    const std::string bytes = SpriteAtlasCache::Sealed(std::string(fuzz::AsText(data, size)));
    // The key the input says it was made under (after the magic and the format), so a mutation
    // of the key does not stop every input at the first check.
    std::uint64_t key = 0;
    if (size >= 20) std::memcpy(&key, data + 12, sizeof key);
    UiAtlas atlas(kPage);
    SpriteLibrary library(atlas, SpriteLibrary::Start::Empty);
    const std::vector<std::uint8_t> fresh = atlas.Pixels();
    std::string problem;
    const bool restored = SpriteAtlasCache::Decode(bytes, key, atlas, library, problem);
    fuzz::Require(restored == problem.empty(), "a page was refused without a reason, or put back with one");
    if (!restored) {
        fuzz::Require(library.Count() == 0 && atlas.Pixels() == fresh, "a refused file changed the page");
        return 0;
    }
    for (const Sprite* sprite : library.All()) {
        fuzz::Require(sprite->uv.x >= 0.0f && sprite->uv.XMax() <= 1.0f && sprite->uv.y >= 0.0f && sprite->uv.YMax() <= 1.0f,
                      "a sprite was put back off the page");
    }
    // The page packs on from where the file left it.
    atlas.Allocate(8, 8);
    return 0;
}
