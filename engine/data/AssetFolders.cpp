/*
 * Maps relative asset names to files in a shipped folder and an optional overlay, and reads files
 * with a size bound. Find and List both apply IsSafeAssetName, so a name List returns is one Find
 * accepts. File-system faults met while looking go into error codes and count as "not there"
 * instead of throwing. Nothing is cached: each look-up goes to the disk again.
 */
#include "engine/data/AssetFolders.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace encore {

namespace fs = std::filesystem;

AssetFolders::AssetFolders(fs::path shipped, fs::path overlay)
    : _shipped(std::move(shipped)), _overlay(std::move(overlay)) {}

fs::path AssetFolders::LocateShipped(const std::string& explicitRoot, std::string& error) {
    std::error_code ec;
    auto isDir = [&](const fs::path& p) { return !p.empty() && fs::is_directory(p, ec); };
    // A folder named by the flag or the variable is final: when it is missing, the search stops
    // with an error instead of quietly using other data.
    if (!explicitRoot.empty()) {
        if (isDir(explicitRoot)) return fs::path(explicitRoot);
        error = "the assets folder '" + explicitRoot + "' does not exist";
        return {};
    }
    if (const char* env = std::getenv("ENCORE_ASSETS"); env && *env) {
        if (isDir(env)) return fs::path(env);
        error = "ENCORE_ASSETS names '" + std::string(env) + "', which is not a folder";
        return {};
    }
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // Tries the executable's folder and three above it: for /a/b/c/d/app that is d, c, b and
        // a. The root is its own parent, which ends the walk early.
        for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (isDir(dir / "assets")) return dir / "assets";
            if (dir == dir.parent_path()) break;
        }
    }
#ifdef ENCORE_SOURCE_ASSETS
    if (isDir(ENCORE_SOURCE_ASSETS)) return fs::path(ENCORE_SOURCE_ASSETS);
#endif
    error = "no assets folder found (give --assets-root D or set ENCORE_ASSETS)";
    return {};
}

std::optional<AssetFolders::File> AssetFolders::Find(std::string_view relative) const {
    if (!IsSafeAssetName(relative)) return std::nullopt;
    std::error_code ec;
    // The overlay is asked first; anything but a regular file there, such as a folder of that
    // name, falls through to the shipped copy.
    if (!_overlay.empty()) {
        const fs::path p = _overlay / relative;
        if (fs::is_regular_file(p, ec)) return File{p, (_overlay / relative).generic_string()};
    }
    const fs::path p = _shipped / relative;
    if (fs::is_regular_file(p, ec)) return File{p, "assets/" + std::string(relative)};
    return std::nullopt;
}

std::vector<std::string> AssetFolders::List(std::string_view folder, std::string_view extension) const {
    std::set<std::string> found;
    for (const fs::path& base : {_shipped, _overlay}) {
        if (base.empty()) continue;
        std::error_code ec;
        const fs::path dir = base / folder;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // Paths are taken relative to `base`, not to `folder`, so the results keep their
            // "settings/" part and can be passed to Find as they are.
            const std::string rel = fs::relative(it->path(), base, ec).generic_string();
            if (!ec && rel.ends_with(extension) && IsSafeAssetName(rel)) found.insert(rel);
        }
    }
    return {found.begin(), found.end()};
}

bool AssetFolders::ReadText(const fs::path& path, std::string& out, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // One byte past the limit is read, so the caller can tell a file that is too long from one
    // that fits exactly; a device or an endless pipe never makes the read grow without bound.
    out.clear();
    char chunk[64 * 1024];
    // A short last read sets the fail bit but still delivers bytes, so the loop tests the count,
    // not the stream. The last chunk may overshoot the limit and is cut afterwards: a 200-byte
    // file with maxBytes 100 arrives as 101 bytes.
    while (out.size() <= maxBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return false;
    if (out.size() > maxBytes + 1) out.resize(maxBytes + 1);
    return true;
}

bool AssetFolders::IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // The <= gives a trailing slash its empty last part: for "a/" `start` reaches 2, equal to the
    // size, and the name is refused.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.' || c == ' ';
            if (!ok) return false;
        }
        start = slash + 1;
    }
    return true;
}

} // namespace encore
