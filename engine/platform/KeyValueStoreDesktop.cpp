#include "engine/platform/KeyValueStoreDesktop.h"

#include "engine/scene/Log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

// POSIX file calls: the write must reach the disk (fsync) before the rename makes it the record,
// and link() lets a file be moved aside without ever replacing an existing one.
#include <fcntl.h>
#include <unistd.h>

namespace encore {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxRecordBytes = 16u * 1024u * 1024u;
constexpr int kMaxDamagedCopies = 10000;

std::string Errno() { return std::strerror(errno); }

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Reads and parses one record file. False with the fault in `problem`.
bool ReadRecord(const fs::path& path, nlohmann::json::value_t expected, nlohmann::json& out, std::string& problem) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        problem = "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        problem = "cannot read its size: " + ec.message();
        return false;
    }
    if (size > kMaxRecordBytes) {
        problem = "larger than 16 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened: " + Errno();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        problem = "cannot be read";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        problem = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!KeyValueStore::HasExpectedType(out, expected)) {
        problem = std::string("expected a JSON ") + nlohmann::json(expected).type_name() + " at the top level, found " +
                  out.type_name();
        return false;
    }
    return true;
}

// Renames a damaged file to "<file>.damaged-<n>" with the first n not in use; returns the new
// path, or an empty path (after logging) when it could not be moved.
fs::path MoveAside(const fs::path& path) {
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const fs::path target = WithSuffix(path, ".damaged-" + std::to_string(n));
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // Filesystems without hard links: check first, then rename.
        if (Exists(target)) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) return target;
        Log::Error("KeyValueStore: cannot move damaged " + path.string() + " aside: " + Errno());
        return {};
    }
    Log::Error("KeyValueStore: too many damaged copies of " + path.string() + "; left in place");
    return {};
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `data` to `path` and flushes it to the disk.
bool WriteDurably(const fs::path& path, const std::string& data, std::string& problem) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = Errno();
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok) problem = Errno();
    if (ok && ::fsync(fd) != 0) {
        problem = "fsync: " + Errno();
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        problem = "close: " + Errno();
        ok = false;
    }
    return ok;
}

// Makes the renames inside `folder` durable.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

KeyValueStoreDesktop::KeyValueStoreDesktop(fs::path folder) : _folder(std::move(folder)) {}

fs::path KeyValueStoreDesktop::RecordPath(const std::string& key) const { return _folder / (key + ".json"); }

std::optional<nlohmann::json> KeyValueStoreDesktop::Read(const std::string& key, nlohmann::json::value_t expected) {
    if (_folder.empty()) return std::nullopt;
    const fs::path record = RecordPath(key);
    const fs::path backup = WithSuffix(record, ".bak");
    bool damaged = false;
    const fs::path candidates[] = {record, backup};
    for (const fs::path& candidate : candidates) {
        if (!Exists(candidate)) continue;
        nlohmann::json value;
        std::string problem;
        if (ReadRecord(candidate, expected, value, problem)) {
            if (candidate == backup) {
                Log::Warning("KeyValueStore: " + key + ": using the backup " + backup.filename().string() +
                             (damaged ? "" : " (the record file is missing)"));
            }
            return value;
        }
        const fs::path aside = MoveAside(candidate);
        Log::Error("KeyValueStore: " + candidate.string() + " is damaged: " + problem +
                   (aside.empty() ? std::string() : "; kept as " + aside.filename().string()));
        damaged = true;
    }
    if (damaged) Log::Error("KeyValueStore: " + key + ": no usable copy left; using the defaults");
    return std::nullopt;
}

bool KeyValueStoreDesktop::Write(const std::string& key, const nlohmann::json& record) {
    if (_folder.empty()) {
        Log::Error("KeyValueStore: cannot save " + key + ": no data folder");
        return false;
    }
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) {
        Log::Error("KeyValueStore: cannot create the data folder " + _folder.string() + ": " + ec.message());
        return false;
    }
    const fs::path path = RecordPath(key);
    const fs::path temporary = WithSuffix(path, ".tmp");
    const std::string text = record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string problem;
    if (!WriteDurably(temporary, text, problem)) {
        ::unlink(temporary.c_str());
        Log::Error("KeyValueStore: cannot write " + temporary.string() + ": " + problem);
        return false;
    }
    // The version being replaced becomes the backup, unless it is damaged: then it is kept
    // aside and the older backup stays.
    if (Exists(path)) {
        nlohmann::json previous;
        if (ReadRecord(path, nlohmann::json::value_t::discarded, previous, problem)) {
            const fs::path backup = WithSuffix(path, ".bak");
            const fs::path staged = WithSuffix(backup, ".tmp");
            ::unlink(staged.c_str());
            const bool linked = ::link(path.c_str(), staged.c_str()) == 0;
            const bool kept = linked ? ::rename(staged.c_str(), backup.c_str()) == 0
                                     : ::rename(path.c_str(), backup.c_str()) == 0;
            if (!kept) Log::Warning("KeyValueStore: cannot keep a backup of " + path.string() + ": " + Errno());
        } else {
            const fs::path aside = MoveAside(path);
            Log::Error("KeyValueStore: " + path.string() + " was damaged: " + problem +
                       (aside.empty() ? std::string() : "; kept as " + aside.filename().string()));
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::Error("KeyValueStore: cannot replace " + path.string() + ": " + Errno());
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(_folder);
    return true;
}

bool KeyValueStoreDesktop::Remove(const std::string& key) {
    if (_folder.empty()) return true;
    const fs::path path = RecordPath(key);
    bool ok = true;
    for (const fs::path& file : {path, WithSuffix(path, ".bak"), WithSuffix(path, ".tmp"), WithSuffix(path, ".bak.tmp")}) {
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
            Log::Error("KeyValueStore: cannot delete " + file.string() + ": " + Errno());
            ok = false;
        }
    }
    if (ok) SyncFolder(_folder);
    return ok;
}

bool KeyValueStoreDesktop::Contains(const std::string& key) const {
    if (_folder.empty()) return false;
    const fs::path path = RecordPath(key);
    return Exists(path) || Exists(WithSuffix(path, ".bak"));
}

} // namespace encore
