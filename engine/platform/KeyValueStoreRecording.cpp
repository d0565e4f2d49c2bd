/*
 * Answers the store operations from a map and logs each read, write, remove and keep-aside before
 * acting on it, so Count also includes those that fail or find nothing. Claim and Contains leave
 * no entry in the log.
 */
#include "engine/platform/KeyValueStoreRecording.h"

#include <algorithm>

namespace encore {

std::optional<nlohmann::json> KeyValueStoreRecording::Read(const std::string& key, nlohmann::json::value_t expected) {
    log.push_back({Operation::Read, key});
    auto it = records.find(key);
    // A record of the wrong type reads as if it were missing but stays in the map.
    if (it == records.end() || !KeyValueStore::HasExpectedType(it->second, expected)) return std::nullopt;
    return it->second;
}

bool KeyValueStoreRecording::Write(const std::string& key, const nlohmann::json& record) {
    log.push_back({Operation::Write, key});
    // The record stored earlier under the key stays as it was.
    if (failWrites) return false;
    records[key] = record;
    return true;
}

bool KeyValueStoreRecording::Remove(const std::string& key) {
    log.push_back({Operation::Remove, key});
    records.erase(key);
    return true;
}

void KeyValueStoreRecording::KeepAside(const std::string& key) { log.push_back({Operation::KeepAside, key}); }

bool KeyValueStoreRecording::Claim(std::string&) { return true; }

bool KeyValueStoreRecording::Contains(const std::string& key) const { return records.count(key) != 0; }

int KeyValueStoreRecording::Count(Operation operation, const std::string& key) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const Entry& e) {
        return e.operation == operation && e.key == key;
    }));
}

} // namespace encore
