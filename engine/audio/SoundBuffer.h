// One sound ready to play: mono samples at the mix rate, built from a recipe at load and never
// changed afterwards, so the audio thread may read it while the game runs.
#pragma once

#include "engine/audio/AudioFormat.h"

#include <string>
#include <vector>

namespace encore {

struct SoundBuffer {
    std::string name;           ///< the asset name ("Coin"), or "Track/instrument:note" for music
    std::vector<float> samples; ///< mono, kAudioSampleRate per second

    /// Length in seconds.
    double Seconds() const { return static_cast<double>(samples.size()) / kAudioSampleRate; }
};

} // namespace encore
