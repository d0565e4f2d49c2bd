// Reads a synthesis recipe from its JSON object, one fault per bad field:
//   {"gain": 0.8, "seed": 7, "layers": [{"wave": "square", "frequency": 988,
//     "envelope": {"attack": 0, "sustain": 0.05, "punch": 0.4, "release": 0.2},
//     "jump": {"at": 0.06, "ratio": 1.33}, "lowpass": {"cutoff": 6000}}]}
#pragma once

#include "engine/audio/SoundJsonReader.h"
#include "engine/audio/SoundRecipe.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace encore {

class SoundRecipeReader {
public:
    /// Keys a recipe object may hold besides its own ("kind" at the top of an effect file).
    /// Fills `recipe`; false when a fault was reported.
    static bool Read(const SoundJsonReader& reader, const nlohmann::json& value, const std::string& path,
                     SoundRecipe& recipe, std::string_view extraKey = {});
    /// "square" and so on; false when the name is unknown.
    static bool ParseWaveform(std::string_view name, Waveform& out);
};

} // namespace encore
