/*
 * Keeps a drawn sprite atlas on disk so that a later start can load it instead of drawing the
 * sprites again. Key hashes what the pictures are made from; Save encodes the atlas and the
 * library under that key, and Restore reads the file back and accepts it only for the same key.
 * The file holds a header, a sprite table, the used pixel rows and a closing checksum, and Encode
 * and Decode must agree on that order. Decode finishes its own checks before it touches the atlas
 * or the library, and a refused file makes Restore return false.
 */
#include "engine/ui/SpriteAtlasCache.h"

#include "engine/data/AssetFolders.h"
#include "engine/platform/RecordFolder.h"
#include "engine/scene/Log.h"
#include "engine/ui/SpriteAssetFiles.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiAtlas.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace encore {

namespace {

constexpr char kMagic[8] = {'E', 'N', 'C', 'S', 'P', 'R', 'T', '\n'};
// Raise this when the byte layout changes: it is hashed into the key and also stored in the
// header, so files of the old layout are refused.
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kMaxNameBytes = 1024;

// A 64-bit hash of bytes (FNV-1a), for the key.
struct KeyHash {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    void Bytes(std::string_view bytes) {
        // The cast keeps bytes from 0x80 up positive; where char is signed, sign extension would
        // otherwise flip the upper bits of the hash as well.
        for (const char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    void Number(std::uint64_t n) { Bytes(std::string_view(reinterpret_cast<const char*>(&n), sizeof n)); }
    // A length before the text keeps "ab" + "c" apart from "a" + "bc".
    void Text(std::string_view text) {
        Number(text.size());
        Bytes(text);
    }
};

// The seal over the whole file: eight bytes at a time, as the file is megabytes of pixels.
std::uint64_t Checksum(const char* data, std::size_t size) {
    // The size seeds the hash, so inputs of different lengths start from different states. With 20
    // bytes, the first loop takes two words and the second the last four bytes singly.
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, because the data need not be aligned for
        // a 64-bit read.
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdULL;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ULL;
    return h ^ (h >> 32);
}

template <class T>
void Put(std::string& out, const T& value) {
    // The value's bytes are copied as they lie in memory, which is only valid for trivially
    // copyable types; a string has to be written as a length and its characters.
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the file front to back; every read past the end fails.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // `at` never passes the end, so the subtraction cannot wrap around. Comparing what is
        // left, rather than `at` plus a size, also avoids overflow with a huge size.
        if (bytes.size() - at < sizeof value) return false;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
    bool Text(std::string& out, std::size_t size) {
        if (bytes.size() - at < size) return false;
        out.assign(bytes, at, size);
        at += size;
        return true;
    }
    std::size_t Left() const { return bytes.size() - at; }
};

// A sprite of the table lies on the page: its rectangle inside 0..1, its size at most the page's
// and its borders inside its size (NaN fails every test).
bool OnPage(const float* n, int atlasSize) {
    // The numbers come in the order Encode writes them: rectangle x, y, width, height, then size,
    // then borders left, bottom, right, top. A rectangle starting at x = 0.75 may be at most 0.25
    // wide.
    const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    const float side = static_cast<float>(atlasSize);
    return within(n[0], 0.0f, 1.0f) && within(n[1], 0.0f, 1.0f) && within(n[2], 0.0f, 1.0f - n[0]) &&
           within(n[3], 0.0f, 1.0f - n[1]) && within(n[4], 1.0f, side) && within(n[5], 1.0f, side) &&
           within(n[6], 0.0f, n[4]) && within(n[7], 0.0f, n[5]) && within(n[8], 0.0f, n[4]) && within(n[9], 0.0f, n[5]);
}

} // namespace

SpriteAtlasCache::SpriteAtlasCache(Runtime& runtime) { (void)runtime; }

std::uint64_t SpriteAtlasCache::Key(const UiAtlas& atlas, const AssetFolders* folders) {
    KeyHash hash;
    hash.Number(kFormat);
    hash.Number(SpriteLibrary::kDrawingVersion);
    hash.Number(static_cast<std::uint64_t>(atlas.Size()));
    for (std::string_view name : SpriteLibrary::BuiltInNames()) hash.Text(name);
    if (!folders) return hash.value;
    // The names come sorted, so the same files give the same key on each run. Name and text are
    // both hashed, so renaming a file changes the key as editing it does.
    for (const std::string& name : SpriteAssetFiles::Names(*folders)) {
        hash.Text(name);
        std::string text;
        const auto file = folders->Find("sprites/" + name + ".json");
        // An unreadable file hashes as a missing one; composing it reports the fault.
        if (file && AssetFolders::ReadText(file->real, text)) hash.Text(text);
        else hash.Number(~0ULL);
    }
    return hash.value;
}

std::string SpriteAtlasCache::Encode(std::uint64_t key, const UiAtlas& atlas, const SpriteLibrary& library) {
    std::string out;
    // Only the used rows are stored. Decode works the row count out again from the packing, so the
    // two must agree or the file is refused.
    const int rows = atlas.UsedRows();
    const std::size_t pixelBytes = static_cast<std::size_t>(rows) * atlas.Size() * 4;
    // An estimate that saves regrowing: the fixed fields and the seal take 48 bytes, and each
    // sprite takes 44 plus its name.
    out.reserve(pixelBytes + library.Count() * 80 + 64);
    out.append(kMagic, sizeof kMagic);
    Put(out, kFormat);
    Put(out, key);
    Put(out, static_cast<std::int32_t>(atlas.Size()));
    const UiAtlas::Packing packing = atlas.CurrentPacking();
    Put(out, static_cast<std::int32_t>(packing.shelfX));
    Put(out, static_cast<std::int32_t>(packing.shelfY));
    Put(out, static_cast<std::int32_t>(packing.shelfHeight));
    Put(out, static_cast<std::uint32_t>(library.Count()));
    for (const Sprite* sprite : library.All()) {
        Put(out, static_cast<std::uint32_t>(sprite->name.size()));
        out += sprite->name;
        const float numbers[10] = {sprite->uv.x,   sprite->uv.y,     sprite->uv.width, sprite->uv.height, sprite->size.x,
                                   sprite->size.y, sprite->border.x, sprite->border.y, sprite->border.z,  sprite->border.w};
        Put(out, numbers);
    }
    out.append(reinterpret_cast<const char*>(atlas.Pixels().data()), pixelBytes);
    return Sealed(std::move(out));
}

std::string SpriteAtlasCache::Sealed(std::string body) {
    // The checksum is computed before Put appends it, so it covers everything except itself.
    Put(body, Checksum(body.data(), body.size()));
    return body;
}

bool SpriteAtlasCache::Decode(const std::string& bytes, std::uint64_t key, UiAtlas& atlas, SpriteLibrary& library, std::string& problem) {
    std::uint64_t seal = 0;
    // The length test comes first, so that neither the magic comparison nor the seal read below
    // can leave the buffer.
    if (bytes.size() < sizeof kMagic + sizeof seal || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "is not a sprite cache file";
        return false;
    }
    std::memcpy(&seal, bytes.data() + bytes.size() - sizeof seal, sizeof seal);
    if (seal != Checksum(bytes.data(), bytes.size() - sizeof seal)) {
        problem = "is damaged (its checksum does not match)";
        return false;
    }
    Reader in{bytes, sizeof kMagic};
    std::uint32_t format = 0;
    std::uint64_t savedKey = 0;
    std::int32_t size = 0, shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::uint32_t count = 0;
    if (!in.Get(format) || format != kFormat) {
        problem = "was written in another format";
        return false;
    }
    // The size must equal the atlas's own, so the table checks and the row arithmetic below can
    // rely on it.
    if (!in.Get(savedKey) || savedKey != key || !in.Get(size) || size != atlas.Size()) {
        problem = "was made from other sprites";
        return false;
    }
    if (!in.Get(shelfX) || !in.Get(shelfY) || !in.Get(shelfHeight) || !in.Get(count)) {
        problem = "is cut short";
        return false;
    }
    std::vector<Sprite> sprites;
    // The count comes from the file, so the memory reserved up front is capped; a longer table
    // still loads as the vector grows.
    sprites.reserve(std::min<std::size_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameBytes = 0;
        Sprite sprite;
        float numbers[10];
        if (!in.Get(nameBytes) || nameBytes == 0 || nameBytes > kMaxNameBytes || !in.Text(sprite.name, nameBytes) ||
            !in.Get(numbers) || !OnPage(numbers, size)) {
            problem = "has a damaged sprite table";
            return false;
        }
        sprite.uv = Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
        sprite.size = Vec2{numbers[4], numbers[5]};
        sprite.border = Vec4{numbers[6], numbers[7], numbers[8], numbers[9]};
        sprites.push_back(std::move(sprite));
    }
    const UiAtlas::Packing packing{shelfX, shelfY, shelfHeight};
    // Added in 64 bits, since two large 32-bit values could overflow. On a 1024 page, shelfY 100
    // and shelfHeight 50 give 150 rows, or 614400 pixel bytes.
    const long long rows = std::min<long long>(size, static_cast<long long>(shelfY) + shelfHeight);
    const std::size_t pixelBytes = rows > 0 ? static_cast<std::size_t>(rows) * static_cast<std::size_t>(size) * 4 : 0;
    // The rest must be exactly the pixels and the seal, so a table that ran into the seal fails
    // here too.
    if (in.Left() != pixelBytes + sizeof seal) {
        problem = "does not hold the pixels its table names";
        return false;
    }
    if (library.Count() != 0) {
        problem = "cannot fill a library that holds sprites already";
        return false;
    }
    if (!atlas.Restore(packing, reinterpret_cast<const std::uint8_t*>(bytes.data() + in.at), static_cast<int>(rows))) {
        problem = "has a packing that does not fit the atlas";
        return false;
    }
    // Runs only once the atlas has taken the pixels, so a refused file adds no sprites to the
    // library.
    for (const Sprite& sprite : sprites) library.Adopt(sprite);
    return true;
}

bool SpriteAtlasCache::Restore(std::uint64_t key, UiAtlas& atlas, SpriteLibrary& library) const {
    if (_folder.empty()) return false;
    const RecordFolder folder(_folder);
    // No file yet is an ordinary case and passes without a warning; the failures below are logged.
    if (!folder.Exists(kFileName)) return false;
    const std::string shown = folder.PathOf(kFileName).string();
    std::string bytes, problem;
    // Room for a full page of four-byte pixels plus 8 MiB for the rest: a 2048 atlas allows 24
    // MiB. Widening the first factor keeps the product from overflowing an int.
    const std::uintmax_t limit = static_cast<std::uintmax_t>(atlas.Size()) * atlas.Size() * 4 + (8u << 20);
    if (!folder.Read(kFileName, limit, bytes, problem)) {
        Log::Warning("The sprite cache " + shown + " cannot be read (" + problem + "); the sprites are drawn again");
        return false;
    }
    if (!Decode(bytes, key, atlas, library, problem)) {
        Log::Warning("The sprite cache " + shown + " " + problem + "; the sprites are drawn again");
        return false;
    }
    return true;
}

bool SpriteAtlasCache::Save(std::uint64_t key, const UiAtlas& atlas, const SpriteLibrary& library) const {
    if (_folder.empty()) return false;
    const RecordFolder folder(_folder);
    std::string problem;
    // A name of its own, so two games saving at once never write into one file.
    const std::string fresh = std::string(kFileName) + ".new-" +
                              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    // The steps run in order and stop at the first failure. The cache's real name is only given to
    // a completely written file, so a failed write leaves the previous cache in place.
    if (folder.Create(problem) && folder.WriteFresh(fresh, Encode(key, atlas, library), problem) &&
        folder.Rename(fresh, kFileName, problem))
        return true;
    // Takes the clean-up's own message, so that the warning still reports why the save failed.
    std::string ignored;
    folder.Remove(fresh, ignored);
    Log::Warning("The sprite cache cannot be saved in " + _folder.string() + " (" + problem + "); the next start draws the sprites again");
    return false;
}

} // namespace encore
