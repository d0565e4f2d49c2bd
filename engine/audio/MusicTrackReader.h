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

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace encore {

class MusicTrackReader {
public:
    /// Fills `track` and builds its notes; false when a fault was reported.
    static bool Read(const SoundJsonReader& reader, const nlohmann::json& value, MusicTrack& track);
    /// MIDI number of a note name ("A4" = 69, "F#2", "Bb3"); false when it is not one.
    static bool ParseNoteName(std::string_view name, int& midi);
};

} // namespace encore
