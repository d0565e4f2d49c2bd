// Settings records: plain registered structs read from assets/settings/<AssetName>.json, one
// object per asset whose keys are the stored field names. Unknown keys, missing keys, wrong
// types and the record's own limits check are load errors. A record is read once and shared.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

namespace encore {

class SettingsStore {
public:
    /// Both must outlive the store.
    SettingsStore(const DataRegistry& registry, const AssetFolders& folders);

    /// The record of type T stored as `assetName` (e.g. Load<LevelSetting>("LevelSettingCreative")),
    /// or nullptr after logging every fault of the file.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view assetName) {
        return std::static_pointer_cast<const T>(LoadErased(std::type_index(typeid(T)), assetName));
    }
    /// Reads an asset as `type` without caching; nullptr when any fault was found (all are in
    /// `errors`).
    std::shared_ptr<void> Read(const TypeInfo& type, std::string_view assetName, DataErrors& errors) const;
    /// Reads an asset as the record type its name selects (DataRegistry::SettingsTypeForAsset).
    std::shared_ptr<void> Read(std::string_view assetName, DataErrors& errors) const;
    /// Every asset name under settings/, sorted.
    std::vector<std::string> AssetNames() const;

private:
    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view assetName);
    /// Names of the templates in the folders (read once).
    const std::set<std::string>& TemplateNames() const;

    const DataRegistry& _registry;
    const AssetFolders& _folders;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> _loaded;
    mutable std::optional<std::set<std::string>> _templateNames;
};

} // namespace encore
