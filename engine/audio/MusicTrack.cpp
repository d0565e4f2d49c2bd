/*
 * Works out a step's length from the tempo and finds sections and layers by linear search, the
 * first match winning.
 */
#include "engine/audio/MusicTrack.h"

#include "engine/audio/AudioFormat.h"

namespace encore {

// 120 beats a minute with 4 steps a beat at 48000 Hz gives 6000 frames.
double MusicTrack::FramesPerStep() const { return 60.0 / tempo / stepsPerBeat * kAudioSampleRate; }

int MusicTrack::FindSection(std::string_view sectionName) const {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].name == sectionName) return static_cast<int>(i);
    }
    return -1;
}

int MusicTrack::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == layerName) return static_cast<int>(i);
    }
    return -1;
}

} // namespace encore
