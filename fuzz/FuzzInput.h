// What every fuzz target shares: a scratch folder that a loader reads its one file from (the
// input is written there before each call), and the check that no fault message repeats the
// input at length. A target aborts (and the fuzzer keeps the input) when a check fails.
#pragma once

#include "engine/data/DataErrors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace encore::fuzz {

/// A folder of its own for this process, emptied at the start.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / ("encore-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

/// Writes `bytes` to `relative` inside the scratch folder (folders made as needed).
inline void WriteInput(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path path = ScratchFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Fails the run when `ok` is false.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// A fault line is short whatever the input: values are described, never dumped.
constexpr std::size_t kMaxMessage = 600;

inline void RequireShortMessages(const DataErrors& errors) {
    for (const DataError& e : errors.All()) Require(e.Text().size() < kMaxMessage + e.file.size() + e.path.size(), "a fault message repeats its input");
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace encore::fuzz
