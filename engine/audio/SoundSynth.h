// Turns a synthesis recipe into mono samples at the mix rate. Deterministic: the same recipe
// (and note) always gives the same samples, so headless renders repeat bit for bit.
#pragma once

#include "engine/audio/SoundRecipe.h"

#include <vector>

namespace encore {

/// How a music note reshapes an instrument's recipe.
struct NoteShape {
    float pitchRatio = 1.0f;  ///< every layer's frequency is multiplied by this
    float holdSeconds = -1.0f; ///< attack plus sustain of every layer; negative: as the recipe says
};

class SoundSynth {
public:
    /// Replaces `out` with the recipe's samples (its longest layer's length).
    static void Build(const SoundRecipe& recipe, std::vector<float>& out, const NoteShape& note = {});
    /// Number of samples Build makes for the recipe and note.
    static std::size_t LengthOf(const SoundRecipe& recipe, const NoteShape& note = {});
};

} // namespace encore
