// The save store: persists one JSON record per string key, with load-with-default, save,
// delete-key and has-key. The store checks every key (letters, digits, '_', '-', '.'; no path
// separators, no "..") so a key can never change where a record is written, and hands the
// record to a backend: files in the data directory on desktop and in the browser
// (KeyValueStoreDesktop; after each save or delete the browser copies the folder to its storage,
// DataFolderSync.h), memory in tests (KeyValueStoreRecording).
#pragma once

#include "engine/scene/Runtime.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace encore {

/// Where records live. Keys reaching a backend are already valid (KeyValueStore::IsValidKey).
class KeyValueStoreBackend {
public:
    virtual ~KeyValueStoreBackend() = default;
    /// The record stored under `key` when it is readable and of JSON type `expected`
    /// (`value_t::discarded` accepts any type); nullopt when none is usable. A backend that finds
    /// a damaged record says so through the log and falls back to an older copy if it has one.
    virtual std::optional<nlohmann::json> Read(const std::string& key, nlohmann::json::value_t expected) = 0;
    /// Replaces the record under `key`; false (after logging) when it could not be stored.
    virtual bool Write(const std::string& key, const nlohmann::json& record) = 0;
    /// Forgets the record under `key` (and its older copies); true when nothing is left.
    virtual bool Remove(const std::string& key) = 0;
    /// True when a record is stored under `key` (it may still prove damaged when read).
    virtual bool Contains(const std::string& key) const = 0;
    /// The record last read under `key` proved faulty field by field: keep a copy of it where
    /// the next write cannot destroy it, and never make it the backup.
    virtual void KeepAside(const std::string& key) = 0;
    /// Claims the storage for this process alone; false with the reason (another process uses
    /// it) in `problem`.
    virtual bool Claim(std::string& problem) = 0;
};

class KeyValueStore : public Service {
public:
    /// Until a backend is set, the first use opens the desktop backend in the runtime's
    /// DataDirectory.
    explicit KeyValueStore(Runtime& runtime);
    ~KeyValueStore() override;

    /// Replaces the backend (tests, phone platforms).
    void SetBackend(std::unique_ptr<KeyValueStoreBackend> backend);
    KeyValueStoreBackend& Backend();

    /// The record stored under `key`, or `defaultRecord` when none is stored, the stored one is
    /// unusable, its JSON type differs from the default's (an object default wants an object;
    /// a null default takes anything) or the key is refused.
    nlohmann::json Load(std::string_view key, nlohmann::json defaultRecord);
    /// Stores `record` under `key`, replacing what was there; false when the key is refused or
    /// the backend could not store it.
    bool Save(std::string_view key, const nlohmann::json& record);
    /// Deletes the record under `key`; false when the key is refused or deleting failed.
    bool DeleteKey(std::string_view key);
    bool HasKey(std::string_view key);
    /// The record just loaded under `key` had field faults: a copy of it is kept aside and it is
    /// never made the backup, so the defaults standing in for its bad fields cannot replace a
    /// good older copy (KeyValueStoreBackend::KeepAside).
    void KeepAside(std::string_view key);
    /// Claims the save storage for this process; false with the reason in `problem` when
    /// another process uses the same folder.
    bool Claim(std::string& problem);

    /// Saves asked for and saves that failed since the store was made (a session whose saves
    /// all failed is a failed session).
    int SavesAsked() const { return _savesAsked; }
    int SavesFailed() const { return _savesFailed; }

    /// True for keys of 1..100 characters made of letters, digits, '_', '-' and '.', neither
    /// starting with '.' nor containing ".."; otherwise false with the reason in `why`.
    static bool IsValidKey(std::string_view key, std::string* why = nullptr);
    /// True when `record` is of JSON type `expected` (any number type matches any other;
    /// `value_t::discarded` matches everything). Backends use it to judge a stored record.
    static bool HasExpectedType(const nlohmann::json& record, nlohmann::json::value_t expected);

private:
    bool CheckKey(std::string_view key, const char* operation) const;

    Runtime* _runtime;
    std::unique_ptr<KeyValueStoreBackend> _backend;
    int _savesAsked = 0;
    int _savesFailed = 0;
};

} // namespace encore
