/*
 * Keeps each record in files named after its key: the current one, a backup and short-lived
 * temporaries. Read tries the record and then the backup, moving an unusable file to a numbered
 * damaged name, and Write turns the file it replaces into the backup. Two per-key notes link the
 * calls: `_readFrom` names the file the last successful Read or Write settled on, which KeepAside
 * copies, and `_heldBack` tells the next Write to leave the backup alone. Claim locks the folder;
 * the other methods do not check that it was called.
 */
#include "engine/platform/KeyValueStoreDesktop.h"

#include "engine/data/JsonText.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace encore {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDamagedMark = ".damaged-";

std::string RecordName(const std::string& key) { return key + ".json"; }
std::string BackupName(const std::string& key) { return key + ".json.bak"; }
std::string TemporaryName(const std::string& key) { return key + ".json.tmp"; }

// The number n of a "<file>.damaged-<n>" name; 0 when the name is not one.
std::uint64_t DamagedNumber(const std::string& name) {
    const auto mark = name.rfind(kDamagedMark);
    if (mark == std::string::npos) return 0;
    std::uint64_t n = 0;
    for (std::size_t i = mark + std::char_traits<char>::length(kDamagedMark); i < name.size(); ++i) {
        // The size test comes before the multiplication, so a long run of digits is refused
        // instead of overflowing. "run.json.damaged-12" gives 12, and "run.json.damaged-1x" gives
        // 0.
        if (name[i] < '0' || name[i] > '9' || n > 1'000'000'000u) return 0;
        n = n * 10 + static_cast<std::uint64_t>(name[i] - '0');
    }
    return n;
}

// Reads and parses one record file. False with the fault in `problem`.
bool ReadRecord(const RecordFolder& files, const std::string& name, nlohmann::json::value_t expected,
                nlohmann::json& out, std::string& problem) {
    std::string text;
    if (!files.Read(name, KeyValueStoreDesktop::kMaxRecordBytes, text, problem)) return false;
    DataErrors errors;
    JsonLimits limits;
    limits.maxBytes = KeyValueStoreDesktop::kMaxRecordBytes;
    std::optional<nlohmann::json> value = ParseJsonText(text, name, errors, limits);
    if (!value) {
        // A failed parse must leave at least one entry in `errors`, since front() needs one.
        problem = errors.All().front().message;
        return false;
    }
    if (!KeyValueStore::HasExpectedType(*value, expected)) {
        problem = std::string("expected a JSON ") + nlohmann::json(expected).type_name() + " at the top level, found " +
                  value->type_name();
        return false;
    }
    // `out` is assigned only after every check has passed, so a failure leaves the caller's value
    // untouched.
    out = std::move(*value);
    return true;
}

} // namespace

KeyValueStoreDesktop::KeyValueStoreDesktop(fs::path folder) : _files(std::move(folder)) {}

bool KeyValueStoreDesktop::Claim(std::string& problem) {
    if (_files.Path().empty()) return true; // nothing is stored; every save says so
    if (!_files.Create(problem)) {
        problem = "cannot create the data folder " + _files.Path().string() + ": " + problem;
        return false;
    }
    bool heldElsewhere = false;
    if (_files.HoldLock(kLockFileName, problem, heldElsewhere)) return true;
    problem = heldElsewhere ? "the data folder " + _files.Path().string() +
                                  " is in use by another Encore process (it holds " + kLockFileName + ")"
                            : "cannot lock the data folder " + _files.Path().string() + ": " + problem;
    return false;
}

// Returns the name of the copy, or an empty string after logging when none could be made. With
// `keepOriginal` the file also stays under its own name; otherwise it is gone from there on
// success.
std::string KeyValueStoreDesktop::MoveAside(const std::string& key, const std::string& name, bool keepOriginal) {
    std::uint64_t next = 1;
    // Numbering goes on from the highest one present and does not fill gaps, because pruning takes
    // a higher number to mean a newer copy. With 2 and 5 present the next is 6.
    for (const std::string& other : _files.List(name + kDamagedMark)) next = std::max(next, DamagedNumber(other) + 1);
    std::string problem;
    for (int attempt = 0; attempt < 100; ++attempt, ++next) {
        const std::string target = name + kDamagedMark + std::to_string(next);
        if (_files.Link(name, target)) {
            if (!keepOriginal) _files.Remove(name, problem);
            PruneDamagedCopies(key);
            return target;
        }
        // errno must still be the one Link left, so no other call may come between. A name already
        // taken just moves on to the next number.
        if (errno == EEXIST || _files.Exists(target)) continue;
        // Storage without hard links: the copy is the file itself, renamed.
        if (keepOriginal) {
            std::string text;
            if (_files.Read(name, kMaxRecordBytes, text, problem) && _files.WriteFresh(target, text, problem)) {
                PruneDamagedCopies(key);
                return target;
            }
        } else if (_files.Rename(name, target, problem)) {
            PruneDamagedCopies(key);
            return target;
        }
        break;
    }
    Log::Error("KeyValueStore: cannot keep a copy of " + _files.PathOf(name).string() + " aside" +
               (problem.empty() ? std::string() : ": " + problem));
    return {};
}

void KeyValueStoreDesktop::PruneDamagedCopies(const std::string& key) {
    struct Copy {
        std::string name;
        std::uint64_t number;
        std::uintmax_t bytes;
    };
    std::vector<Copy> copies;
    for (const std::string& name : _files.List(RecordName(key) + ".")) {
        const std::uint64_t n = DamagedNumber(name);
        // Only this key's own copies: "<key>.json.damaged-<n>" and "<key>.json.bak.damaged-<n>".
        const std::string base = name.substr(0, name.rfind(kDamagedMark));
        // The listing goes by prefix and can include other keys: for key "run" it also finds
        // "run.json.json.damaged-1", which belongs to key "run.json".
        if (n == 0 || (base != RecordName(key) && base != BackupName(key))) continue;
        copies.push_back({name, n, _files.Size(name)});
    }
    // Newest first (the highest numbers of either series), so the oldest are dropped.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.number > b.number; });
    std::uintmax_t bytes = 0;
    std::string problem;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        bytes += copies[i].bytes;
        // `bytes` also counts the copies being dropped, so once the total passes the limit all
        // older ones go too. The newest copy is exempt from the size limit, however large it is.
        if (i < kMaxDamagedCopies && (bytes <= kMaxDamagedBytes || i == 0)) continue;
        if (_files.Remove(copies[i].name, problem))
            Log::Warning("KeyValueStore: dropped the old damaged copy " + copies[i].name + " (at most " +
                         std::to_string(kMaxDamagedCopies) + " copies and 64 MiB are kept)");
    }
}

std::optional<nlohmann::json> KeyValueStoreDesktop::Read(const std::string& key, nlohmann::json::value_t expected) {
    // Forgetting the earlier source first means that KeepAside after a failed Read does nothing.
    _readFrom.erase(key);
    if (_files.Path().empty()) return std::nullopt;
    bool damaged = false;
    for (const std::string& candidate : {RecordName(key), BackupName(key)}) {
        if (!_files.Exists(candidate)) continue;
        nlohmann::json value;
        std::string problem;
        // `expected` is part of the test: a well-formed record of another JSON type is also
        // treated as damaged and moved aside, so callers must ask for the type they saved.
        if (ReadRecord(_files, candidate, expected, value, problem)) {
            if (candidate == BackupName(key)) {
                Log::Warning("KeyValueStore: " + key + ": using the backup " + candidate +
                             (damaged ? "" : " (the record file is missing)"));
            }
            _readFrom[key] = candidate;
            return value;
        }
        const std::string aside = MoveAside(key, candidate, false);
        Log::Error("KeyValueStore: " + _files.PathOf(candidate).string() + " is damaged: " + problem +
                   (aside.empty() ? std::string() : "; kept as " + aside));
        damaged = true;
    }
    if (damaged) Log::Error("KeyValueStore: " + key + ": no usable copy left; using the defaults");
    return std::nullopt;
}

void KeyValueStoreDesktop::KeepAside(const std::string& key) {
    const auto from = _readFrom.find(key);
    if (from == _readFrom.end()) return;
    // The original stays in place, so the record can still be loaded until the next save replaces
    // it.
    const std::string aside = MoveAside(key, from->second, true);
    if (!aside.empty()) Log::Warning("KeyValueStore: " + key + ": the stored record had faults; a copy is kept as " + aside);
    // Replaced by the next save, the faulty record must not become the backup.
    if (from->second == RecordName(key)) _heldBack.insert(key);
}

bool KeyValueStoreDesktop::Write(const std::string& key, const nlohmann::json& record) {
    if (_files.Path().empty()) {
        Log::Error("KeyValueStore: cannot save " + key + ": no data folder");
        return false;
    }
    // Compact: a record written is always one the reader accepts again.
    const std::string text = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Checked before any file is touched, with the same limit ReadRecord applies, so a record too
    // large to read back cannot replace a good one.
    if (text.size() > kMaxRecordBytes) {
        Log::Error("KeyValueStore: cannot save " + key + ": the record is " + std::to_string(text.size()) +
                   " bytes, over the 16 MiB a record may hold; the stored one is kept");
        return false;
    }
    std::string problem;
    if (!_files.Create(problem)) {
        Log::Error("KeyValueStore: cannot create the data folder " + _files.Path().string() + ": " + problem);
        return false;
    }
    const std::string name = RecordName(key);
    const std::string temporary = TemporaryName(key);
    // The new text is written in full under a temporary name first; a failure here leaves both the
    // record and its backup as they were.
    if (!_files.WriteFresh(temporary, text, problem)) {
        Log::Error("KeyValueStore: cannot write " + _files.PathOf(temporary).string() + ": " + problem);
        return false;
    }
    // The version being replaced becomes the backup, unless it is damaged (kept aside, the older
    // backup stays) or loaded with faults (already kept aside; the older backup stays).
    if (_files.Exists(name) && !_heldBack.contains(key)) {
        nlohmann::json previous;
        // Write does not know which type the caller expects, so `discarded` lets any well-formed
        // JSON become the backup.
        if (ReadRecord(_files, name, nlohmann::json::value_t::discarded, previous, problem)) {
            const std::string backup = BackupName(key);
            const std::string staged = backup + ".tmp";
            std::string ignored;
            // A staged link left by an interrupted save would make the Link below fail.
            _files.Remove(staged, ignored);
            // Linking keeps the record under its own name while the backup is replaced. Without
            // hard links the record itself is renamed, and until the final rename below Read has
            // to find it as the backup.
            const bool kept = _files.Link(name, staged) ? _files.Rename(staged, backup, problem)
                                                        : _files.Rename(name, backup, problem);
            // A missing backup is only a warning; the save goes on.
            if (!kept) Log::Warning("KeyValueStore: cannot keep a backup of " + _files.PathOf(name).string() + ": " + problem);
        } else {
            const std::string aside = MoveAside(key, name, false);
            Log::Error("KeyValueStore: " + _files.PathOf(name).string() + " was damaged: " + problem +
                       (aside.empty() ? std::string() : "; kept as " + aside));
        }
    }
    if (!_files.Rename(temporary, name, problem)) {
        Log::Error("KeyValueStore: cannot replace " + _files.PathOf(name).string() + ": " + problem);
        _files.Remove(temporary, problem);
        return false;
    }
    _files.Sync();
    // The hold is lifted only once the new record is in place, so a failed save leaves it for the
    // next attempt.
    _heldBack.erase(key);
    _readFrom[key] = name;
    return true;
}

bool KeyValueStoreDesktop::Remove(const std::string& key) {
    _readFrom.erase(key);
    _heldBack.erase(key);
    if (_files.Path().empty()) return true;
    bool ok = true;
    // The backup has to go as well, or the next Read would bring the deleted record back. Damaged
    // copies are left, and one failure does not stop the other deletions.
    for (const std::string& file : {RecordName(key), BackupName(key), TemporaryName(key), BackupName(key) + ".tmp"}) {
        std::string problem;
        if (!_files.Remove(file, problem)) {
            Log::Error("KeyValueStore: cannot delete " + _files.PathOf(file).string() + ": " + problem);
            ok = false;
        }
    }
    if (ok) _files.Sync();
    return ok;
}

bool KeyValueStoreDesktop::Contains(const std::string& key) const {
    if (_files.Path().empty()) return false;
    // A backup alone counts, because Read would fall back to it.
    return _files.Exists(RecordName(key)) || _files.Exists(BackupName(key));
}

} // namespace encore
