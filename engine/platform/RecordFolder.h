// The file operations of the save store, on one folder: whole-file reads with a size limit,
// durable writes of a fresh file, renames, hard links, removal, listing and a folder sync. Every
// call the store makes on the file system goes through here, so a platform whose storage is not
// a plain disk (a browser's database mounted as a folder) changes this one seam. Names are
// plain file names inside the folder, already checked by the store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace encore {

class RecordFolder {
public:
    explicit RecordFolder(std::filesystem::path folder);
    ~RecordFolder();
    RecordFolder(const RecordFolder&) = delete;
    RecordFolder& operator=(const RecordFolder&) = delete;

    const std::filesystem::path& Path() const { return _folder; }
    std::filesystem::path PathOf(const std::string& name) const { return _folder / name; }

    /// Creates the folder if needed; false with the reason in `problem`.
    bool Create(std::string& problem) const;
    /// True when an entry of that name exists (a dangling link counts).
    bool Exists(const std::string& name) const;
    /// Reads a regular file of at most `maxBytes`; false with the reason in `problem` (not a
    /// regular file, too large, unreadable).
    bool Read(const std::string& name, std::uintmax_t maxBytes, std::string& out, std::string& problem) const;
    /// Writes `data` to a new file of that name and flushes it to the disk. Whatever had the
    /// name is removed first, and the file is created exclusively without following links, so a
    /// link planted under the name is never written through.
    bool WriteFresh(const std::string& name, const std::string& data, std::string& problem) const;
    /// Renames `from` over `to` (replacing it); false with the reason in `problem`.
    bool Rename(const std::string& from, const std::string& to, std::string& problem) const;
    /// Makes `to` a second name of `from`; never replaces an existing `to` (false, errno EEXIST).
    bool Link(const std::string& from, const std::string& to) const;
    /// Removes the entry; true when it is gone (or was never there).
    bool Remove(const std::string& name, std::string& problem) const;
    /// Size in bytes of a regular file (0 when it cannot be read).
    std::uintmax_t Size(const std::string& name) const;
    /// Names of the entries that start with `prefix`.
    std::vector<std::string> List(const std::string& prefix) const;
    /// Makes the renames and removals so far durable.
    void Sync() const;
    /// Takes the exclusive lock of the lock file `name` (created if needed) for as long as this
    /// object lives; the system drops it when the process ends, however it ends. False with the
    /// reason in `problem`; `heldElsewhere` tells another process holds it.
    bool HoldLock(const std::string& name, std::string& problem, bool& heldElsewhere);

private:
    std::filesystem::path _folder;
    int _lockFd = -1;
};

} // namespace encore
