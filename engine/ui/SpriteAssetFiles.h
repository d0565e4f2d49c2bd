// The designed pictures of the asset folders: every sprites/<Name>.json (a name may hold
// sub-folders: sprites/flags/Japan.json is "flags/Japan"), read as a SpriteDesign and composed
// into a sprite library. The overlay folder replaces or adds files like everywhere else.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/ui/SpriteComposer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class SpriteLibrary;

class SpriteAssetFiles {
public:
    /// Names of every sprite file, sorted.
    static std::vector<std::string> Names(const AssetFolders& folders);
    /// Whether a sprite file of that name exists (unsafe names never do).
    static bool Exists(std::string_view name, const AssetFolders& folders);
    /// Reads one sprite file; faults (file, JSON path) go to `errors`.
    static std::optional<SpriteDesign> Read(std::string_view name, const AssetFolders& folders, DataErrors& errors);
    /// Reads every sprite file and reports its faults, including names taken by built-in shapes.
    static void CheckAll(const AssetFolders& folders, DataErrors& errors);
    /// Composes every faultless sprite file into `library` (faults go to `errors`); returns how many
    /// were added.
    static std::size_t LoadInto(SpriteLibrary& library, const AssetFolders& folders, DataErrors& errors);
};

} // namespace encore
