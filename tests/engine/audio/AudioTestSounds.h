// Small sounds built in code for the audio tests, and measures of a rendered mix.
#pragma once

#include "engine/audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace encore::test {

/// A library holding the given files' text under their names; fails the test on any fault.
inline void LoadSounds(SoundLibrary& library, std::initializer_list<std::pair<std::string, std::string>> files) {
    DataErrors errors;
    for (const auto& [name, text] : files) library.LoadText(name, "sounds/" + name + ".json", text, errors);
    ASSERT_TRUE(errors.Empty()) << errors.Lines().front();
}

/// A plain beep: one square layer, `seconds` long at full level.
inline std::string BeepRecipe(float seconds = 0.2f, float frequency = 440.0f) {
    return R"({"kind": "effect", "layers": [{"wave": "square", "frequency": )" + std::to_string(frequency) +
           R"(, "envelope": {"attack": 0, "sustain": )" + std::to_string(seconds) + R"(, "release": 0}}]})";
}

/// Largest magnitude of the interleaved samples [first, last) (frames).
inline float PeakOf(const std::vector<float>& mix, std::size_t firstFrame, std::size_t lastFrame) {
    float peak = 0.0f;
    for (std::size_t i = 2 * firstFrame; i < 2 * lastFrame && i < mix.size(); ++i) peak = std::max(peak, std::fabs(mix[i]));
    return peak;
}

/// Root mean square of the interleaved samples of frames [first, last).
inline double RmsOf(const std::vector<float>& mix, std::size_t firstFrame, std::size_t lastFrame) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = 2 * firstFrame; i < 2 * lastFrame && i < mix.size(); ++i, ++n) sum += double(mix[i]) * mix[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

/// First frame whose magnitude passes `threshold`; the mix's length when none does.
inline std::size_t OnsetOf(const std::vector<float>& mix, std::size_t fromFrame, float threshold = 1e-3f) {
    for (std::size_t f = fromFrame; 2 * f + 1 < mix.size(); ++f) {
        if (std::fabs(mix[2 * f]) > threshold || std::fabs(mix[2 * f + 1]) > threshold) return f;
    }
    return mix.size() / 2;
}

} // namespace encore::test
