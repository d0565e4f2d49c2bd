/*
 * Guards a record backend behind a key check: each keyed operation validates its key first and
 * touches the backend only if that passes. The backend is made on first use from the data
 * directory, unless one was set before. Saves and deletes are followed by PersistDataFolder, so
 * that storage held in memory is copied out. Refused keys are logged and reported through the
 * return value, or by the default record in Load.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataFolderSync.h"
#include "engine/platform/KeyValueStoreDesktop.h"
#include "engine/scene/Log.h"

namespace encore {

namespace {

constexpr std::size_t kMaxKeyLength = 100;

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// A key quoted for messages, with anything unprintable shown as an escape.
std::string Quoted(std::string_view key) {
    // Dumping as a JSON string adds the quotes and escapes control and non-ASCII characters;
    // invalid UTF-8 is replaced where it would otherwise throw. A refused key can hold any bytes.
    nlohmann::json text = std::string(key);
    return text.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

} // namespace

KeyValueStore::KeyValueStore(Runtime& runtime) : _runtime(&runtime) {}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::SetBackend(std::unique_ptr<KeyValueStoreBackend> backend) { _backend = std::move(backend); }

KeyValueStoreBackend& KeyValueStore::Backend() {
    if (!_backend) {
        // The path is taken once, when the backend is made; a folder set in DataDirectory
        // afterwards does not move it.
        _backend = std::make_unique<KeyValueStoreDesktop>(_runtime->GetService<DataDirectory>().Path());
    }
    return *_backend;
}

bool KeyValueStore::IsValidKey(std::string_view key, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (key.empty()) return fail("a key may not be empty");
    if (key.size() > kMaxKeyLength) return fail("a key may have at most 100 characters");
    for (char c : key) {
        // IsKeyChar would refuse separators too; testing them first gives the more exact reason.
        if (c == '/' || c == '\\') return fail("a key may not contain a path separator");
        if (!IsKeyChar(c)) return fail("a key may only hold letters, digits, '_', '-' and '.'");
    }
    if (key.front() == '.') return fail("a key may not start with '.'");
    // Single dots inside a key pass: "level.1" is valid, "level..1" is not.
    if (key.find("..") != std::string_view::npos) return fail("a key may not contain \"..\"");
    return true;
}

bool KeyValueStore::HasExpectedType(const nlohmann::json& record, nlohmann::json::value_t expected) {
    using value_t = nlohmann::json::value_t;
    switch (expected) {
    case value_t::discarded: return true;
    // The library parses 5 as unsigned, while a default made from an int is a signed integer, so
    // an exact comparison would refuse a good record. A default of 0 therefore also accepts a
    // stored 2.5.
    case value_t::number_integer:
    case value_t::number_unsigned:
    case value_t::number_float: return record.is_number();
    default: return record.type() == expected;
    }
}

bool KeyValueStore::CheckKey(std::string_view key, const char* operation) const {
    std::string why;
    if (IsValidKey(key, &why)) return true;
    Log::Error(std::string("KeyValueStore: ") + operation + " refused for key " + Quoted(key) + ": " + why);
    return false;
}

nlohmann::json KeyValueStore::Load(std::string_view key, nlohmann::json defaultRecord) {
    if (!CheckKey(key, "load")) return defaultRecord;
    // A null default says nothing about the wanted type, so it is mapped to `discarded`, which
    // matches everything. Comparing with null itself would accept only stored nulls.
    const auto expected = defaultRecord.is_null() ? nlohmann::json::value_t::discarded : defaultRecord.type();
    std::optional<nlohmann::json> stored = Backend().Read(std::string(key), expected);
    return stored ? std::move(*stored) : std::move(defaultRecord);
}

bool KeyValueStore::Save(std::string_view key, const nlohmann::json& record) {
    ++_savesAsked;
    // The && keeps a refused key from reaching the backend; it still counts as a failed save
    // below.
    const bool saved = CheckKey(key, "save") && Backend().Write(std::string(key), record);
    if (!saved) ++_savesFailed;
    if (saved) PersistDataFolder();
    return saved;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!CheckKey(key, "delete")) return false;
    const bool removed = Backend().Remove(std::string(key));
    // Runs even if Remove returned false, so that whatever a partly failed removal did change is
    // copied too.
    PersistDataFolder();
    return removed;
}

void KeyValueStore::KeepAside(std::string_view key) {
    if (CheckKey(key, "keep-aside")) Backend().KeepAside(std::string(key));
}

// Has no key to check, but like the other calls it creates the default backend if none is set.
bool KeyValueStore::Claim(std::string& problem) { return Backend().Claim(problem); }

bool KeyValueStore::HasKey(std::string_view key) {
    if (!CheckKey(key, "look-up")) return false;
    return Backend().Contains(std::string(key));
}

} // namespace encore
