/*
 * Turns float samples into a 16-bit PCM WAV file, block by block. Open writes a header for zero
 * samples to hold the place, Append converts and counts frames, and Finish returns to the start to
 * write the real header. Write runs the three in that order for a mix already in memory. A failed
 * write is not reported by Append; it stays set on the stream and makes Finish return false.
 */
#include "engine/audio/WavFile.h"

#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace encore {
namespace {

constexpr std::uint64_t kWavHeaderBytes = 44;
constexpr std::uint64_t kWavBytesPerFrame = kAudioChannels * 2;
// The RIFF sizes are 32-bit: about 6 hours of stereo 16-bit audio at 48 kHz.
constexpr std::uint64_t kWavMaxDataBytes = 0xFFFFFFFFull - kWavHeaderBytes;

// Writes the low bytes of `value` lowest first, whatever the machine's own byte order: 0x1234 in
// two bytes becomes 0x34, 0x12.
void PutLittle(char* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The 44-byte header of a PCM file holding `dataBytes` bytes of samples.
std::string WavHeader(std::uint32_t dataBytes) {
    std::string h(kWavHeaderBytes, '\0');
    h.replace(0, 4, "RIFF");
    // The RIFF size leaves out the file's first 8 bytes, so it is 44 - 8 = 36 plus the samples;
    // kWavMaxDataBytes keeps this sum within 32 bits.
    PutLittle(&h[4], 36 + dataBytes, 4);
    h.replace(8, 8, "WAVEfmt ");
    PutLittle(&h[16], 16, 4);                                    // format chunk size
    PutLittle(&h[20], 1, 2);                                     // PCM
    PutLittle(&h[22], kAudioChannels, 2);
    PutLittle(&h[24], kAudioSampleRate, 4);
    PutLittle(&h[28], kAudioSampleRate * kWavBytesPerFrame, 4);  // bytes per second
    PutLittle(&h[32], kWavBytesPerFrame, 2);                     // bytes per frame
    PutLittle(&h[34], 16, 2);                                    // bits per sample
    h.replace(36, 4, "data");
    PutLittle(&h[40], dataBytes, 4);
    return h;
}

} // namespace

WavFile::~WavFile() {
    // Finish closes the stream, so only an abandoned file is deleted here; the error code keeps a
    // failed removal from throwing out of the destructor.
    if (!_file.is_open()) return;
    _file.close();
    std::error_code ec;
    std::filesystem::remove(_temporary, ec);
}

std::int16_t WavFile::ToPcm16(float sample) {
    // NaN and infinities become silence. Full scale is 32767 on both sides, so -1 gives -32767,
    // and 0.5 gives 16383.5, which rounds to 16384.
    const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

bool WavFile::Open(const std::filesystem::path& path, std::string& error) {
    _path = path;
    _temporary = path;
    _temporary += ".part";
    _frames = 0;
    _file.open(_temporary, std::ios::binary | std::ios::trunc);
    if (!_file) {
        error = "cannot write " + path.string();
        return false;
    }
    const std::string header = WavHeader(0);
    _file.write(header.data(), static_cast<std::streamsize>(header.size()));
    return true;
}

void WavFile::Append(const float* interleaved, std::size_t frames) {
    if (!_file.is_open() || frames == 0) return;
    // Past the format's limit the file keeps its first six hours.
    const std::uint64_t room = (kWavMaxDataBytes - _frames * kWavBytesPerFrame) / kWavBytesPerFrame;
    // At 4 bytes a frame the limit is 1073741812 frames; once it is reached `room` is 0 and later
    // blocks add nothing, so the byte count still fits the header's 32-bit field.
    frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, room));
    _bytes.resize(frames * kWavBytesPerFrame);
    for (std::size_t i = 0; i < frames * kAudioChannels; ++i) PutLittle(&_bytes[2 * i], static_cast<std::uint16_t>(ToPcm16(interleaved[i])), 2);
    _file.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    _frames += frames;
}

bool WavFile::Finish(std::string& error) {
    if (!_file.is_open()) {
        error = "no WAV file is being written";
        return false;
    }
    const std::string header = WavHeader(static_cast<std::uint32_t>(_frames * kWavBytesPerFrame));
    _file.seekp(0);
    _file.write(header.data(), static_cast<std::streamsize>(header.size()));
    _file.flush();
    const bool written = static_cast<bool>(_file);
    _file.close();
    std::error_code ec;
    if (written) std::filesystem::rename(_temporary, _path, ec);
    if (!written || ec) {
        std::filesystem::remove(_temporary, ec);
        error = "cannot write " + _path.string();
        return false;
    }
    return true;
}

bool WavFile::Write(const std::filesystem::path& path, const std::vector<float>& interleaved, std::string& error) {
    WavFile file;
    if (!file.Open(path, error)) return false;
    // The division drops an incomplete last frame: 5 stereo samples make 2 frames.
    file.Append(interleaved.data(), interleaved.size() / kAudioChannels);
    return file.Finish(error);
}

} // namespace encore
