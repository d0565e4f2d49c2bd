#include "engine/audio/Limiter.h"

#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>

namespace encore {

Limiter::Limiter(float ceiling, float releaseSeconds)
    : _ceiling(ceiling), _release(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(kAudioSampleRate)))) {}

void Limiter::Process(float* interleaved, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& left = interleaved[2 * i];
        float& right = interleaved[2 * i + 1];
        // A sample that is not a number (a fault upstream) becomes silence, not a click.
        if (!std::isfinite(left)) left = 0.0f;
        if (!std::isfinite(right)) right = 0.0f;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        const float wanted = peak > _ceiling ? _ceiling / peak : 1.0f;
        // Never above the wanted gain: the frame stays inside the ceiling.
        _gain = wanted < _gain ? wanted : _gain + (wanted - _gain) * _release;
        left = std::clamp(left * _gain, -_ceiling, _ceiling);
        right = std::clamp(right * _gain, -_ceiling, _ceiling);
    }
}

} // namespace encore
