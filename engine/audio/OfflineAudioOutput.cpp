#include "engine/audio/OfflineAudioOutput.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

#include <cmath>

namespace encore {

bool OfflineAudioOutput::Open(Mixer& mixer, std::string& error) {
    (void)error;
    _mixer = &mixer;
    // Room for a few minutes up front, so a run rarely grows the recording.
    _recording.reserve(static_cast<std::size_t>(kAudioSampleRate) * kAudioChannels * 180);
    return true;
}

void OfflineAudioOutput::Close() { _mixer = nullptr; }

void OfflineAudioOutput::AfterFrame(double seconds) {
    const double wanted = seconds * kAudioSampleRate + _carry;
    const double whole = std::floor(wanted);
    _carry = wanted - whole;
    RenderFrames(static_cast<int>(whole));
}

void OfflineAudioOutput::RenderFrames(int frames) {
    if (frames <= 0) return;
    const std::size_t start = _recording.size();
    _recording.resize(start + static_cast<std::size_t>(frames) * kAudioChannels, 0.0f);
    if (_mixer && !_paused) _mixer->Render(_recording.data() + start, frames);
}

std::string OfflineAudioOutput::Describe() const { return "offline mix, 48000 Hz"; }

} // namespace encore
