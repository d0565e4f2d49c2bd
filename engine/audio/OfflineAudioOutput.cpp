/*
 * Mixes on request instead of being driven by a sound device: AfterFrame turns game time into
 * whole frames and RenderFrames makes them. The samples go to the end of the recording, or through
 * a reused block into the WAV stream while one is open. Without a mixer or while paused, silence
 * is written and still counted, so the output keeps pace with game time.
 */
#include "engine/audio/OfflineAudioOutput.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace encore {

bool OfflineAudioOutput::Open(Mixer& mixer, std::string& error) {
    (void)error;
    _mixer = &mixer;
    return true;
}

void OfflineAudioOutput::Close() { _mixer = nullptr; }

bool OfflineAudioOutput::StreamTo(const std::filesystem::path& path, std::string& error) {
    _recording = {};
    return _stream.Open(path, error);
}

bool OfflineAudioOutput::FinishStream(std::string& error) { return _stream.Finish(error); }

void OfflineAudioOutput::AfterFrame(double seconds) {
    // A game frame of 1/144 s needs 333.33 mix frames, so calls give 333 and about every third one
    // 334.
    const double wanted = seconds * kAudioSampleRate + _carry;
    const double whole = std::floor(wanted);
    _carry = wanted - whole;
    RenderFrames(static_cast<int>(whole));
}

void OfflineAudioOutput::RenderFrames(int frames) {
    if (frames <= 0) return;
    const auto samples = static_cast<std::size_t>(frames) * kAudioChannels;
    float* out = nullptr;
    if (_stream.IsOpen()) {
        _block.resize(samples);
        out = _block.data();
    } else {
        const std::size_t start = _recording.size();
        // Resized before the pointer is taken, since growing may move the samples.
        _recording.resize(start + samples);
        out = _recording.data() + start;
    }
    if (_mixer && !_paused) {
        _mixer->Render(out, frames);
    } else {
        std::fill_n(out, samples, 0.0f);
    }
    if (_stream.IsOpen()) _stream.Append(out, static_cast<std::size_t>(frames));
    _frames += static_cast<std::uint64_t>(frames);
}

std::string OfflineAudioOutput::Describe() const { return "offline mix, 48000 Hz"; }

} // namespace encore
