#include "engine/platform/DataDirectory.h"

#include "engine/scene/Log.h"

#include <cstdlib>
#include <system_error>

namespace encore {

namespace {

// An environment value usable as a base folder: set, non-empty and absolute (the XDG rules
// say relative values are to be ignored).
std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

} // namespace

DataDirectory::DataDirectory(Runtime& runtime) { (void)runtime; }

std::filesystem::path DataDirectory::PlatformDefault(std::string* error) {
#if defined(_WIN32)
    if (auto base = AbsoluteFromEnv("LOCALAPPDATA"); !base.empty()) return base / "Encore";
#elif defined(__APPLE__)
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty())
        return home / "Library" / "Application Support" / "Encore";
#else
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "encore";
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "encore";
#endif
    if (error) *error = "no per-user data folder: set HOME (or XDG_DATA_HOME), or pass --data-dir";
    return {};
}

std::filesystem::path DataDirectory::PlatformCache() {
#if defined(__EMSCRIPTEN__)
    return {};
#elif defined(_WIN32)
    if (auto base = AbsoluteFromEnv("LOCALAPPDATA"); !base.empty()) return base / "Encore" / "Cache";
#elif defined(__APPLE__)
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home / "Library" / "Caches" / "Encore";
#else
    if (auto xdg = AbsoluteFromEnv("XDG_CACHE_HOME"); !xdg.empty()) return xdg / "encore";
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home / ".cache" / "encore";
#endif
    return {};
}

bool DataDirectory::Set(std::string_view folder, std::string* error) {
    if (folder.empty()) {
        if (error) *error = "--data-dir: expected a folder, got an empty value";
        return false;
    }
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(folder), ec);
    if (ec) path = std::filesystem::path(folder);
    path = path.lexically_normal();
    // The folder itself may not exist yet (the stores create it on their first write), but the
    // nearest part of the path that does must be a folder: under a file no save could be written.
    for (std::filesystem::path existing = path; !existing.empty(); existing = existing.parent_path()) {
        if (!std::filesystem::exists(existing, ec)) {
            if (existing == existing.parent_path()) break;
            continue;
        }
        if (!std::filesystem::is_directory(existing, ec)) {
            if (error) *error = "--data-dir: cannot keep saves in '" + path.string() + "': '" + existing.string() + "' is not a folder";
            return false;
        }
        break;
    }
    _path = path;
    _resolved = true;
    return true;
}

const std::filesystem::path& DataDirectory::Path() {
    if (!_resolved) {
        std::string error;
        _path = PlatformDefault(&error);
        if (_path.empty()) Log::Error("DataDirectory: " + error);
        _resolved = true;
    }
    return _path;
}

} // namespace encore
