// The desktop save store: one compact JSON file per key in the data directory (`<key>.json`). A
// save writes a fresh temporary file (never through a link planted under its name), flushes it
// to disk and renames it over the record, after keeping the previous version as
// `<key>.json.bak`. A record larger than the read limit is refused, the stored one left as it
// was. A damaged record (truncated, not JSON, too deep, wrong type) is renamed
// `<key>.json.damaged-<n>` (the backup `<key>.json.bak.damaged-<n>`), never replacing an earlier
// copy, reported through the log, and the backup is read instead; when that is damaged too the
// caller gets its defaults. The damaged copies of a key are bounded in number and bytes: the
// oldest go first. A record the caller found faulty field by field is kept aside the same way
// and is never made the backup. All file work goes through RecordFolder.
#pragma once

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/RecordFolder.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace encore {

class KeyValueStoreDesktop : public KeyValueStoreBackend {
public:
    /// The largest record file read or written, bytes.
    static constexpr std::uintmax_t kMaxRecordBytes = 16u * 1024u * 1024u;
    /// At most this many damaged copies of one key are kept ...
    static constexpr std::size_t kMaxDamagedCopies = 8;
    /// ... holding at most this many bytes together.
    static constexpr std::uintmax_t kMaxDamagedBytes = 64u * 1024u * 1024u;
    /// The lock file that marks the folder as in use by one process.
    static constexpr const char* kLockFileName = "encore.lock";

    /// `folder` is created on the first save; an empty folder makes every save fail (logged).
    explicit KeyValueStoreDesktop(std::filesystem::path folder);

    std::optional<nlohmann::json> Read(const std::string& key, nlohmann::json::value_t expected) override;
    bool Write(const std::string& key, const nlohmann::json& record) override;
    bool Remove(const std::string& key) override;
    bool Contains(const std::string& key) const override;
    void KeepAside(const std::string& key) override;
    bool Claim(std::string& problem) override;

private:
    std::string MoveAside(const std::string& key, const std::string& name, bool keepOriginal);
    void PruneDamagedCopies(const std::string& key);

    RecordFolder _files;
    /// The file each key was last read from (the record or its backup).
    std::map<std::string, std::string> _readFrom;
    /// Keys whose stored record loaded with faults: the next write replaces it without making
    /// it the backup.
    std::set<std::string> _heldBack;
};

} // namespace encore
