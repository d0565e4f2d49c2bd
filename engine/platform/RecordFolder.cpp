/*
 * Carries out the save store's file work on one folder through POSIX calls and std::filesystem,
 * answering with a bool and mostly a reason text. The calls are meant to be chained: WriteFresh
 * puts flushed data under a spare name, Rename moves it over the record, and Sync then makes the
 * new name durable. The one member that changes after construction is the lock descriptor, which
 * HoldLock fills and the destructor closes.
 */
#include "engine/platform/RecordFolder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

// POSIX file calls: a write must reach the disk (fsync) before a rename makes it the record,
// O_EXCL | O_NOFOLLOW keep a planted link from redirecting a write, and link() gives a file a
// second name without ever replacing an existing one.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace encore {

namespace fs = std::filesystem;

namespace {

// Has to run before another system call, which could overwrite errno.
std::string ErrnoText() { return std::strerror(errno); }

// write() may take fewer bytes than offered, so the loop continues from where it stopped: 10000
// bytes with 4096 accepted leave 5904 to go. On false, errno still belongs to the failed write.
bool WriteAllBytes(int fd, const std::string& data) {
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

} // namespace

RecordFolder::RecordFolder(fs::path folder) : _folder(std::move(folder)) {}

RecordFolder::~RecordFolder() {
    // Closing the descriptor also drops the flock; -1 means the lock was never taken.
    if (_lockFd >= 0) ::close(_lockFd);
}

bool RecordFolder::Create(std::string& problem) const {
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) problem = ec.message();
    return !ec;
}

bool RecordFolder::Exists(const std::string& name) const {
    std::error_code ec;
    return fs::exists(fs::symlink_status(PathOf(name), ec));
}

bool RecordFolder::Read(const std::string& name, std::uintmax_t maxBytes, std::string& out, std::string& problem) const {
    const fs::path path = PathOf(name);
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer, so the check below gets
    // to reject it. That check uses the descriptor, so it judges the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = "cannot be opened: " + ErrnoText();
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "not a regular file";
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        problem = "larger than " + std::to_string(maxBytes / (1024u * 1024u)) + " MiB";
        return false;
    }
    // The caller's string stays untouched until the file has passed the checks; after a later read
    // error it holds the part read so far.
    out.clear();
    out.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = "cannot be read: " + ErrnoText();
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the limit is applied again to the bytes really read.
        if (out.size() > maxBytes) {
            problem = "larger than " + std::to_string(maxBytes / (1024u * 1024u)) + " MiB";
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

bool RecordFolder::WriteFresh(const std::string& name, const std::string& data, std::string& problem) const {
    const fs::path path = PathOf(name);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        problem = "cannot remove the old " + name + ": " + ErrnoText();
        return false;
    }
    // Should another process create the name after the unlink, O_EXCL makes this fail instead of
    // sharing the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = ErrnoText();
        return false;
    }
    bool ok = WriteAllBytes(fd, data);
    if (!ok) problem = ErrnoText();
    if (ok && ::fsync(fd) != 0) {
        problem = "fsync: " + ErrnoText();
        ok = false;
    }
    // close() can report a late write error; the first problem found is kept.
    if (::close(fd) != 0 && ok) {
        problem = "close: " + ErrnoText();
        ok = false;
    }
    // A half-written file must not stay under the name. The reason was stored before this call can
    // change errno.
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool RecordFolder::Rename(const std::string& from, const std::string& to, std::string& problem) const {
    if (::rename(PathOf(from).c_str(), PathOf(to).c_str()) == 0) return true;
    problem = ErrnoText();
    return false;
}

bool RecordFolder::Link(const std::string& from, const std::string& to) const {
    return ::link(PathOf(from).c_str(), PathOf(to).c_str()) == 0;
}

bool RecordFolder::Remove(const std::string& name, std::string& problem) const {
    if (::unlink(PathOf(name).c_str()) == 0 || errno == ENOENT) return true;
    problem = ErrnoText();
    return false;
}

std::uintmax_t RecordFolder::Size(const std::string& name) const {
    std::error_code ec;
    // Failure and an empty file both give 0.
    const std::uintmax_t size = fs::file_size(PathOf(name), ec);
    return ec ? 0 : size;
}

std::vector<std::string> RecordFolder::List(const std::string& prefix) const {
    std::vector<std::string> names;
    std::error_code ec;
    // An unreadable folder gives an empty list, and an error midway ends the scan with the names
    // found so far. The order is whatever the file system returns.
    for (auto it = fs::directory_iterator(_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix)) names.push_back(std::move(name));
    }
    return names;
}

bool RecordFolder::HoldLock(const std::string& name, std::string& problem, bool& heldElsewhere) {
    heldElsewhere = false;
    // One object holds one lock: later calls succeed at once, whatever name they pass.
    if (_lockFd >= 0) return true;
    const int fd = ::open(PathOf(name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = ErrnoText();
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close() can change it.
        heldElsewhere = errno == EWOULDBLOCK;
        problem = ErrnoText();
        ::close(fd);
        return false;
    }
    _lockFd = fd;
    return true;
}

void RecordFolder::Sync() const {
    // fsync on the folder flushes its entries, not the files' data. Errors are not reported.
    const int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace encore
