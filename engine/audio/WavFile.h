// Writes a mix as a WAV file: 16-bit PCM, stereo, 48 kHz, samples rounded (no dither, so the
// same mix always gives the same bytes). Written to a temporary file first and renamed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace encore {

class WavFile {
public:
    /// Writes interleaved stereo samples (clamped to [-1, 1]); false with `error` set on a fault.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& interleaved, std::string& error);
    /// The 16-bit value a sample is written as.
    static std::int16_t ToPcm16(float sample);
};

} // namespace encore
