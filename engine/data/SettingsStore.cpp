/*
 * Turns a settings asset into a filled, type-erased record and remembers the outcome per asset
 * name and type. LoadErased looks in its cache, gets the type from the registry and calls the
 * uncached Read, which checks the name, finds and parses the file and has the registry fill a new
 * object. Faults gather in a DataErrors list, and LoadErased is the step that writes them to the
 * log. The set of template names is also read once, so a template file added later is not seen by
 * the same store.
 */
#include "engine/data/SettingsStore.h"

#include "engine/data/JsonText.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace encore {

using nlohmann::json;

SettingsStore::SettingsStore(const DataRegistry& registry, const AssetFolders& folders)
    : _registry(registry), _folders(folders) {}

std::shared_ptr<void> SettingsStore::Read(const TypeInfo& type, std::string_view assetName, DataErrors& errors) const {
    const std::string name(assetName);
    // The name becomes part of a path, so it is checked before any folder is searched. Records sit
    // directly in settings/, hence no slash.
    if (!AssetFolders::IsSafeAssetName(name) || name.find('/') != std::string::npos) {
        errors.Add("assets/settings", "", "'" + name + "' is not a settings asset name");
        return nullptr;
    }
    const std::string relative = "settings/" + name + ".json";
    const auto file = _folders.Find(relative);
    const std::string display = file ? file->display : "assets/" + relative;
    std::string text;
    if (!file || !AssetFolders::ReadText(file->real, text)) {
        errors.Add(display, "", "cannot be read");
        return nullptr;
    }
    const std::optional<json> value = ParseJsonText(text, display, errors);
    if (!value) return nullptr;
    std::shared_ptr<void> record = type.createObject();
    ReadContext ctx(_registry, errors, display);
    ctx.strict = true;
    ctx.folders = &_folders;
    // A template named in a record must exist: a missing one would only show when the game
    // first builds it, in the middle of a run.
    ctx.templateExists = [this](std::string_view name) { return TemplateNames().contains(std::string(name)); };
    // A false result drops the partly filled object: the caller gets a whole record or nullptr.
    if (!_registry.ReadObject(type, record.get(), *value, ctx, "$")) return nullptr;
    return record;
}

std::shared_ptr<void> SettingsStore::Read(std::string_view assetName, DataErrors& errors) const {
    const TypeInfo* type = _registry.SettingsTypeForAsset(assetName);
    if (!type) {
        errors.Add("assets/settings/" + std::string(assetName) + ".json", "",
                   "no settings record type is registered for this asset");
        return nullptr;
    }
    return Read(*type, assetName, errors);
}

const std::set<std::string>& SettingsStore::TemplateNames() const {
    if (!_templateNames) {
        _templateNames.emplace();
        for (const std::string& rel : _folders.List("templates", ".json"))
            _templateNames->insert(std::filesystem::path(rel).stem().string());
    }
    return *_templateNames;
}

std::vector<std::string> SettingsStore::AssetNames() const {
    std::vector<std::string> names;
    for (const std::string& rel : _folders.List("settings", ".json")) {
        // "settings/Audio.json" has 19 characters; without the 9 in front and the 5 behind,
        // "Audio" is left.
        const std::string name = rel.substr(9, rel.size() - 9 - 5); // "settings/" ... ".json"
        if (name.find('/') == std::string::npos) names.push_back(name);
    }
    return names;
}

std::shared_ptr<const void> SettingsStore::LoadErased(std::type_index type, std::string_view assetName) {
    // Load casts the cached pointer without a check, so the type is part of the key: one asset
    // asked for as two types takes two entries.
    const auto key = std::make_pair(std::string(assetName), type);
    if (auto it = _loaded.find(key); it != _loaded.end()) return it->second;
    const TypeInfo* info = _registry.FindType(type);
    DataErrors errors;
    std::shared_ptr<const void> record;
    if (!info || info->kind != TypeInfo::Kind::Settings) {
        errors.Add("assets/settings/" + std::string(assetName) + ".json", "", "the requested record type is not registered");
    } else {
        record = Read(*info, assetName, errors);
    }
    for (const std::string& line : errors.Lines()) Log::Error(line);
    _loaded.emplace(key, record); // a broken file is reported once, not on every request
    return record;
}

} // namespace encore
