// The folder that holds the player's saved records and the desktop analytics log. The app sets it
// from `--data-dir`; otherwise it is the platform's per-user data folder (on Linux
// `$XDG_DATA_HOME/encore`, else `~/.local/share/encore`).
#pragma once

#include "engine/scene/Runtime.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace encore {

class DataDirectory : public Service {
public:
    explicit DataDirectory(Runtime& runtime);

    /// The per-user data folder of the platform; empty (and `error` set) when the environment
    /// names none (no usable XDG_DATA_HOME nor HOME).
    static std::filesystem::path PlatformDefault(std::string* error = nullptr);

    /// The per-user folder for files the game can always make again (on Linux
    /// `$XDG_CACHE_HOME/encore`, else `~/.cache/encore`); empty where there is none (a browser).
    static std::filesystem::path PlatformCache();

    /// Sets the folder from a command-line value; a relative path is taken from the working
    /// folder. The folder need not exist yet. False (and `error` set, the folder unchanged) for
    /// an empty value or a path that is, or lies under, something other than a folder.
    bool Set(std::string_view folder, std::string* error = nullptr);
    /// The folder in use: the one set, else the platform default (may be empty when the
    /// environment names none; the stores then refuse to write and say so).
    const std::filesystem::path& Path();

private:
    std::filesystem::path _path;
    bool _resolved = false;
};

} // namespace encore
