// The interface's drawn sprites kept in a file between runs, keyed by what they are drawn from
// and sealed by a checksum, so a boot copies the atlas rows back instead of drawing every sprite;
// a missing, stale or damaged file is logged, drawn again and saved over under a fresh name.
#pragma once

#include "engine/scene/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace encore {

class AssetFolders;
class SpriteLibrary;
class UiAtlas;

/// The key hashes the drawing version, the atlas size, the built-in shapes' names and every
/// sprite file's name and text. A file is written under a fresh name and renamed into place, so
/// a reader never sees half a file, and two games saving at once never share one.
class SpriteAtlasCache final : public Service {
public:
    explicit SpriteAtlasCache(Runtime& runtime);

    /// The folder the cache file lives in (created on the first save); empty: nothing is cached.
    void SetFolder(std::filesystem::path folder) { _folder = std::move(folder); }
    const std::filesystem::path& Folder() const { return _folder; }
    /// The cache file's name in the folder.
    static constexpr const char* kFileName = "ui-sprites.cache";

    /// The key of the pictures an atlas of `atlas`'s size would hold: the built-in shapes and the
    /// sprite files of `folders` (none: the built-in shapes alone).
    static std::uint64_t Key(const UiAtlas& atlas, const AssetFolders* folders);

    /// Fills a fresh `atlas` and an empty `library` from the cache file when it was saved under
    /// `key`; false (with a log line unless there is no file) and nothing changed otherwise.
    bool Restore(std::uint64_t key, UiAtlas& atlas, SpriteLibrary& library) const;
    /// Saves the atlas's used rows and the library's sprites under `key`; false (logged) when
    /// the file cannot be written.
    bool Save(std::uint64_t key, const UiAtlas& atlas, const SpriteLibrary& library) const;

    /// The file's bytes for a page and its sprites.
    static std::string Encode(std::uint64_t key, const UiAtlas& atlas, const SpriteLibrary& library);
    /// `body` with its checksum after it, as the file ends.
    static std::string Sealed(std::string body);
    /// Puts a page and its sprites back from the file's bytes; false with the reason in
    /// `problem`, and nothing changed, when the bytes are not a whole file made under `key` for an
    /// atlas of this size.
    static bool Decode(const std::string& bytes, std::uint64_t key, UiAtlas& atlas, SpriteLibrary& library, std::string& problem);

private:
    std::filesystem::path _folder;
};

} // namespace encore
