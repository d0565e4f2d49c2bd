// Where designer data is read from: the shipped assets folder plus an optional overlay folder
// laid over it file by file (a file in the overlay replaces the same relative path). All reads
// of asset files go through here; names coming from data or flags never become paths
// unchecked (see IsSafeAssetName).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class AssetFolders {
public:
    /// `shipped` must exist; `overlay` may be empty (no overlay).
    AssetFolders(std::filesystem::path shipped, std::filesystem::path overlay = {});

    /// Finds the shipped folder: `explicitRoot` (--assets-root) if given, else the ENCORE_ASSETS
    /// environment variable, else an "assets" folder next to the executable or up to three
    /// levels above it, else the source tree's folder of a developer build. Empty (with `error`
    /// set) when none exists.
    static std::filesystem::path LocateShipped(const std::string& explicitRoot, std::string& error);

    /// A file found by its path relative to the assets folder ("settings/LevelSetting.json").
    struct File {
        std::filesystem::path real; ///< the path to open
        std::string display;        ///< for messages: "assets/…" or "<overlay>/…"
    };
    std::optional<File> Find(std::string_view relative) const;
    /// Relative paths of the files under `folder` (recursive) ending in `extension`, from both
    /// folders without repeats, sorted.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;
    /// Reads a whole file, but never more than `maxBytes` + 1 bytes (a longer file arrives cut at
    /// that length, for the parser's size check to refuse); false when it cannot be read.
    static bool ReadText(const std::filesystem::path& path, std::string& out, std::size_t maxBytes = kMaxFileBytes);
    /// The largest asset file any loader accepts.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
    /// True for asset names made of letters, digits, spaces, '_', '-', '.' in '/' separated parts that
    /// are neither empty nor "." or ".." (no absolute paths, no climbing out of the folder).
    static bool IsSafeAssetName(std::string_view name);

private:
    std::filesystem::path _shipped;
    std::filesystem::path _overlay;
};

} // namespace encore
