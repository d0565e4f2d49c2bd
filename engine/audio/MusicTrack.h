// A looping piece of music read from data: instruments (synthesis recipes, pitched or not),
// one-bar patterns of drum hits and notes, and sections that give each named layer (drums,
// bass, ...) one pattern per bar. Every note is built into a buffer at load, so the sequencer
// on the audio thread only starts voices.
#pragma once

#include "engine/audio/SoundBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

/// One note or hit of a pattern.
struct MusicEvent {
    int step = 0;            ///< step inside the bar it starts on
    std::uint32_t note = 0;  ///< index into MusicTrack::notes
    float gain = 1.0f;       ///< instrument gain times the hit's accent
    float pan = 0.0f;        ///< -1 left to 1 right
};

/// One bar of events, sorted by step.
struct MusicPattern {
    std::string name;
    std::vector<MusicEvent> events;
};

/// A loop of bars: for each layer of the track, the pattern of every bar (-1: silent bar).
struct MusicSection {
    std::string name;
    int bars = 1;
    std::vector<std::vector<int>> layerBars; ///< [layer][bar], each list as long as `bars`
};

struct MusicTrack {
    std::string name;
    float tempo = 120.0f;     ///< beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    std::vector<std::string> layers; ///< in the order they enter
    std::vector<MusicPattern> patterns;
    std::vector<MusicSection> sections;
    std::vector<SoundBuffer> notes;  ///< every distinct note, built at load

    int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    /// Mix frames per step (not a whole number in general).
    double FramesPerStep() const;
    /// Index of the named section or layer; -1 when there is none.
    int FindSection(std::string_view sectionName) const;
    int FindLayer(std::string_view layerName) const;
};

} // namespace encore
