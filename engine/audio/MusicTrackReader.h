// Reads a music file and builds its notes:
//   {"kind": "music", "tempo": 128, "beatsPerBar": 4, "stepsPerBeat": 4,
//    "layers": ["drums", "bass"],
//    "instruments": {"kick": {"sound": {…recipe…}}, "bass": {"pitched": true, "pan": -0.2, "sound": {…}}},
//    "patterns": {"beat": [{"instrument": "kick", "grid": "X...x...X...x..."}],
//                 "walk": [{"instrument": "bass", "notes": [[0, "E2", 2], [4, "G2", 2, 0.8]]}]},
//    "sections": {"run": {"drums": ["beat"], "bass": ["walk", "walk", null, "walk"]}}}
// A grid has one character per step: X full, x softer, o soft, '.' or '-' rest (spaces and '|'
// are ignored). A note is [step, name or MIDI number, length in steps, optional accent].
#pragma once

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundJsonReader.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace encore {

/// What one note of a track is built from, when its building is left for later.
struct MusicNoteRecipe {
    std::uint32_t note = 0; ///< index into MusicTrack::notes
    SoundRecipe recipe;
    NoteShape shape;
};

class MusicTrackReader {
public:
    /// Fills `track` and builds its notes; false when a fault was reported. With `unbuilt`, the
    /// notes are left empty and what builds each one is appended there instead.
    static bool Read(const SoundJsonReader& reader, const nlohmann::json& value, MusicTrack& track,
                     std::vector<MusicNoteRecipe>* unbuilt = nullptr);
    /// MIDI number of a note name ("A4" = 69, "F#2", "Bb3"); false when it is not one.
    static bool ParseNoteName(std::string_view name, int& midi);
};

} // namespace encore
