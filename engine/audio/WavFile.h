// A mix written as a WAV file while it is made: 16-bit PCM, stereo, 48 kHz, samples rounded (no
// dither, so the same mix always gives the same bytes). The samples go to a temporary file as
// they come; Finish writes the lengths into the header and renames it into place, so a run of
// any length needs no more memory than one block and an unfinished file never takes the name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace encore {

class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    /// Starts the file at `path` (written as `path`.part until Finish); false with `error` set.
    bool Open(const std::filesystem::path& path, std::string& error);
    /// Appends interleaved stereo frames (samples clamped to [-1, 1]).
    void Append(const float* interleaved, std::size_t frames);
    /// Completes the header and moves the file into place; false with `error` set on a fault.
    bool Finish(std::string& error);
    bool IsOpen() const { return _file.is_open(); }

    /// Writes a whole mix at once.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& interleaved, std::string& error);
    /// The 16-bit value a sample is written as.
    static std::int16_t ToPcm16(float sample);

private:
    std::filesystem::path _path;
    std::filesystem::path _temporary;
    std::ofstream _file;
    std::uint64_t _frames = 0;
    std::vector<char> _bytes; // one block's samples, reused
};

} // namespace encore
