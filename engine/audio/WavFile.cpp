#include "engine/audio/WavFile.h"

#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace encore {
namespace {

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::int16_t WavFile::ToPcm16(float sample) {
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

bool WavFile::Write(const std::filesystem::path& path, const std::vector<float>& interleaved, std::string& error) {
    const std::uint64_t dataBytes = interleaved.size() * 2;
    if (dataBytes > 0xFFFFFFF0u - 36) {
        error = "the mix is too long for a WAV file";
        return false;
    }
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    PutLittle(bytes, static_cast<std::uint32_t>(36 + dataBytes), 4);
    bytes += "WAVEfmt ";
    PutLittle(bytes, 16, 4);                                    // format chunk size
    PutLittle(bytes, 1, 2);                                     // PCM
    PutLittle(bytes, kAudioChannels, 2);
    PutLittle(bytes, kAudioSampleRate, 4);
    PutLittle(bytes, kAudioSampleRate * kAudioChannels * 2, 4); // bytes per second
    PutLittle(bytes, kAudioChannels * 2, 2);                    // bytes per frame
    PutLittle(bytes, 16, 2);                                    // bits per sample
    bytes += "data";
    PutLittle(bytes, static_cast<std::uint32_t>(dataBytes), 4);
    for (float sample : interleaved) PutLittle(bytes, static_cast<std::uint16_t>(ToPcm16(sample)), 2);

    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot write " + path.string();
            return false;
        }
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace encore
