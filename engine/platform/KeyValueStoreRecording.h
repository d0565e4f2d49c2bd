// An in-memory save store for tests: keeps the records by key and records every operation in
// order, so a test can check what was saved and when. Writes can be made to fail.
#pragma once

#include "engine/platform/KeyValueStore.h"

#include <map>
#include <string>
#include <vector>

namespace encore {

class KeyValueStoreRecording : public KeyValueStoreBackend {
public:
    enum class Operation { Read, Write, Remove, KeepAside };
    struct Entry {
        Operation operation;
        std::string key;
    };

    std::optional<nlohmann::json> Read(const std::string& key, nlohmann::json::value_t expected) override;
    bool Write(const std::string& key, const nlohmann::json& record) override;
    bool Remove(const std::string& key) override;
    bool Contains(const std::string& key) const override;
    void KeepAside(const std::string& key) override;
    bool Claim(std::string& problem) override;

    /// The stored records by key (tests may also place records here directly).
    std::map<std::string, nlohmann::json> records;
    /// Every read, write, remove and keep-aside, in call order.
    std::vector<Entry> log;
    /// While true, writes store nothing and report failure.
    bool failWrites = false;

    /// Number of logged operations of `operation` on `key`.
    int Count(Operation operation, const std::string& key) const;
};

} // namespace encore
