// The desktop save store: one JSON file per key in the data directory (`<key>.json`). A save
// writes a temporary file, flushes it to disk and renames it over the record, after keeping the
// previous version as `<key>.json.bak`. A damaged record (truncated, not JSON, wrong type) is
// renamed `<key>.json.damaged-<n>` (never replacing an earlier one), reported through the log,
// and the backup is read instead; when that is damaged too the caller gets its defaults.
#pragma once

#include "engine/platform/KeyValueStore.h"

#include <filesystem>
#include <string>

namespace encore {

class KeyValueStoreDesktop : public KeyValueStoreBackend {
public:
    /// `folder` is created on the first save; an empty folder makes every save fail (logged).
    explicit KeyValueStoreDesktop(std::filesystem::path folder);

    std::optional<nlohmann::json> Read(const std::string& key, nlohmann::json::value_t expected) override;
    bool Write(const std::string& key, const nlohmann::json& record) override;
    bool Remove(const std::string& key) override;
    bool Contains(const std::string& key) const override;

    /// The record file of `key` (its backup adds ".bak").
    std::filesystem::path RecordPath(const std::string& key) const;
    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
};

} // namespace encore
