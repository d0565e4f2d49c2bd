/*
 * Maps sprite names to JSON files in the asset folders and turns those files into library
 * pictures. Names lists what exists, Read parses one file into a design, and both CheckAll and
 * LoadInto walk the list and call Read for each name they accept. CheckAll discards the designs
 * and keeps only the faults, while LoadInto composes the pixels and adds them.
 */
#include "engine/ui/SpriteAssetFiles.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/JsonText.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>

namespace encore {

namespace {

constexpr std::string_view kFolder = "sprites/";
constexpr std::string_view kExtension = ".json";

bool IsBuiltIn(std::string_view name) {
    const auto& names = SpriteLibrary::BuiltInNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::vector<std::string> SpriteAssetFiles::Names(const AssetFolders& folders) {
    std::vector<std::string> names;
    for (const std::string& rel : folders.List("sprites", kExtension)) {
        // The length test drops an empty name and keeps the unsigned subtraction below from
        // wrapping. "sprites/flags/Japan.json" has 24 characters, and without the 8 of the folder
        // and the 5 of the extension the 11 of "flags/Japan" remain.
        if (rel.size() <= kFolder.size() + kExtension.size() || rel.compare(0, kFolder.size(), kFolder) != 0) continue;
        names.push_back(rel.substr(kFolder.size(), rel.size() - kFolder.size() - kExtension.size()));
    }
    return names;
}

bool SpriteAssetFiles::Exists(std::string_view name, const AssetFolders& folders) {
    if (!AssetFolders::IsSafeAssetName(name)) return false;
    return folders.Find(std::string(kFolder) + std::string(name) + std::string(kExtension)).has_value();
}

std::optional<SpriteDesign> SpriteAssetFiles::Read(std::string_view name, const AssetFolders& folders, DataErrors& errors) {
    const std::string relative = std::string(kFolder) + std::string(name) + std::string(kExtension);
    if (!AssetFolders::IsSafeAssetName(name)) {
        errors.Add(relative, "", "is not a usable sprite name");
        return std::nullopt;
    }
    const auto file = folders.Find(relative);
    std::string text;
    // The order matters: the path is read only when the file was found, and the message below
    // falls back to the relative path otherwise.
    if (!file || !AssetFolders::ReadText(file->real, text)) {
        errors.Add(file ? file->display : relative, "", "cannot be read");
        return std::nullopt;
    }
    const std::optional<nlohmann::json> value = ParseJsonText(text, file->display, errors);
    if (!value) return std::nullopt;
    const DataRegistry registry; // colours and numbers need no registered types
    ReadContext ctx(registry, errors, file->display);
    return SpriteDesign::Read(*value, ctx);
}

void SpriteAssetFiles::CheckAll(const AssetFolders& folders, DataErrors& errors) {
    for (const std::string& name : Names(folders)) {
        if (IsBuiltIn(name)) {
            const auto file = folders.Find(std::string(kFolder) + name + std::string(kExtension));
            errors.Add(file ? file->display : name, "", "'" + name + "' is the name of a built-in sprite; rename the file");
            continue;
        }
        Read(name, folders, errors);
    }
}

std::size_t SpriteAssetFiles::LoadInto(SpriteLibrary& library, const AssetFolders& folders, DataErrors& errors) {
    std::size_t added = 0;
    for (const std::string& name : Names(folders)) {
        // Names already in the library are passed over, so loading a second time neither logs
        // duplicates nor counts them again.
        if (IsBuiltIn(name) || library.Find(name)) continue;
        const auto design = Read(name, folders, errors);
        if (!design) continue;
        const std::vector<std::uint8_t> pixels = design->Compose();
        // Add returns null when the atlas has no room, so such a picture is not counted.
        if (library.Add(name, design->width, design->height, pixels.data())) ++added;
    }
    return added;
}

} // namespace encore
