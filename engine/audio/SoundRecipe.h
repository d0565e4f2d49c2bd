// A synthesis recipe: the parameters of a short sound built from layers of one oscillator
// each (sine, square, saw, triangle or noise) with a pitch sweep, an arpeggio jump, vibrato,
// an attack / sustain / punch / release envelope and filters. SoundSynth turns it into samples;
// SoundRecipeReader reads it from JSON.
#pragma once

#include <cstdint>
#include <vector>

namespace encore {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

/// One oscillator with its envelope and filters. Times are seconds, frequencies hertz.
struct SynthLayer {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;          ///< share of a square period spent high, 0.05 to 0.95
    float frequency = 440.0f;   ///< start pitch, hertz; for noise the rate new values are drawn at
    float sweep = 0.0f;         ///< pitch slide, octaves per second (negative falls)
    float jumpAt = 0.0f;        ///< seconds after the start when the pitch jumps (0: never)
    float jumpRatio = 1.0f;     ///< pitch multiplier of the jump
    float vibratoDepth = 0.0f;  ///< semitones either side
    float vibratoRate = 0.0f;   ///< vibrato cycles per second
    float attack = 0.0f;        ///< rise from silence to full level
    float sustain = 0.1f;       ///< time at full level
    float punch = 0.0f;         ///< extra level at the start of the sustain, fading to none over it
    float release = 0.1f;       ///< fall from full level to silence
    float lowpass = 0.0f;       ///< low-pass cut-off, hertz; 0: no low-pass
    float lowpassSweep = 0.0f;  ///< cut-off slide, octaves per second
    float resonance = 0.0f;     ///< low-pass resonance, 0 to 0.95
    float highpass = 0.0f;      ///< high-pass cut-off, hertz; 0: no high-pass
    float delay = 0.0f;         ///< seconds of silence before this layer starts
    float gain = 1.0f;          ///< level of this layer in the sound

    /// Seconds from the sound's start to this layer's end.
    float EndSeconds() const { return delay + attack + sustain + release; }
};

struct SoundRecipe {
    float gain = 1.0f;               ///< level of the whole sound
    std::uint32_t seed = 1;          ///< noise seed (the same recipe always builds the same samples)
    std::vector<SynthLayer> layers;  ///< mixed together, each from its own delay
};

} // namespace encore
