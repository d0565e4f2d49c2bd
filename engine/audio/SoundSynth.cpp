#include "engine/audio/SoundSynth.h"

#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace encore {
namespace {

constexpr float kSynthTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr double kSynthRate = kAudioSampleRate;
// Filter coefficients and vibrato are recomputed this often (samples).
constexpr int kFilterUpdateInterval = 16;

SynthLayer ShapedLayer(const SynthLayer& layer, const NoteShape& note) {
    SynthLayer shaped = layer;
    shaped.frequency *= note.pitchRatio;
    if (note.holdSeconds >= 0.0f) shaped.sustain = std::max(0.0f, note.holdSeconds - layer.attack);
    return shaped;
}

std::size_t SamplesOf(float seconds) { return static_cast<std::size_t>(std::ceil(std::max(0.0f, seconds) * kSynthRate)); }

// Level of the envelope `t` seconds after the layer's start.
float EnvelopeAt(const SynthLayer& l, float t) {
    if (t < l.attack) return t / l.attack;
    t -= l.attack;
    if (t < l.sustain) return 1.0f + l.punch * (1.0f - t / l.sustain);
    t -= l.sustain;
    if (t < l.release) {
        const float left = 1.0f - t / l.release;
        return left * left;
    }
    return 0.0f;
}

// A small deterministic generator for noise (xorshift32).
struct NoiseSource {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// Zero-delay-feedback state-variable low-pass (two poles) with resonance.
struct LowPassFilter {
    float g = 0.0f, k = 2.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
    void Tune(float cutoff, float resonance) {
        const float fc = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(kSynthRate));
        g = std::tan(std::numbers::pi_v<float> * fc / static_cast<float>(kSynthRate));
        k = 2.0f - 2.0f * resonance;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Process(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return v2;
    }
};

// One-pole high-pass.
struct HighPassFilter {
    float a = 0.0f, lastIn = 0.0f, lastOut = 0.0f;
    void Tune(float cutoff) {
        const float rc = 1.0f / (kSynthTwoPi * std::max(cutoff, 1.0f));
        const float dt = 1.0f / static_cast<float>(kSynthRate);
        a = rc / (rc + dt);
    }
    float Process(float x) {
        lastOut = a * (lastOut + x - lastIn);
        lastIn = x;
        return lastOut;
    }
};

// sin(2 pi phase) for a phase in [0, 1): a parabola refined once (error below 0.1 % of full
// scale), several times cheaper than std::sin in a loop that runs for every sample.
float FastSine(float phase) {
    const float u = 2.0f * phase - 1.0f;           // sin(2 pi phase) = -sin(pi u)
    float y = 4.0f * u * (1.0f - std::fabs(u));    // parabola through sin(pi u)
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

template <Waveform W>
float OscillatorOf(float phase, float duty, float held) {
    if constexpr (W == Waveform::Sine) return FastSine(phase);
    // Less the pulse's mean, so a narrow pulse adds no offset to the mix.
    if constexpr (W == Waveform::Square) return (phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f);
    if constexpr (W == Waveform::Saw) return 2.0f * phase - 1.0f;
    if constexpr (W == Waveform::Triangle) return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    if constexpr (W == Waveform::Noise) {
        (void)phase;
        (void)duty;
        return held;
    }
}

// What a layer carries from one chunk of samples to the next.
struct LayerVoice {
    const SynthLayer& layer;
    NoiseSource noise;
    LowPassFilter lowpass;
    HighPassFilter highpass;
    float phase = 0.0f;
    float held = 0.0f;
};

// Adds `count` samples of the oscillator at a fixed phase step, through the layer's filters, with
// the level moving in a straight line from `level` by `levelStep` a sample.
template <Waveform W>
void AddChunk(LayerVoice& v, float* out, int count, float step, float level, float levelStep) {
    const SynthLayer& l = v.layer;
    const bool redrawEachSample = W == Waveform::Noise && step >= 0.5f;
    for (int i = 0; i < count; ++i) {
        float x = OscillatorOf<W>(v.phase, l.duty, v.held);
        v.phase += step;
        if (v.phase >= 1.0f) {
            v.phase -= 1.0f;
            if constexpr (W == Waveform::Noise) v.held = v.noise.Next();
        } else if (redrawEachSample) {
            v.held = v.noise.Next();
        }
        if (l.lowpass > 0.0f) x = v.lowpass.Process(x);
        if (l.highpass > 0.0f) x = v.highpass.Process(x);
        out[i] += level * x;
        level += levelStep;
    }
}

void AddChunkOf(LayerVoice& v, float* out, int count, float step, float level, float levelStep) {
    switch (v.layer.wave) {
    case Waveform::Sine: AddChunk<Waveform::Sine>(v, out, count, step, level, levelStep); break;
    case Waveform::Square: AddChunk<Waveform::Square>(v, out, count, step, level, levelStep); break;
    case Waveform::Saw: AddChunk<Waveform::Saw>(v, out, count, step, level, levelStep); break;
    case Waveform::Triangle: AddChunk<Waveform::Triangle>(v, out, count, step, level, levelStep); break;
    case Waveform::Noise: AddChunk<Waveform::Noise>(v, out, count, step, level, levelStep); break;
    }
}

// Builds the layer in chunks of kFilterUpdateInterval samples: the pitch (slide, jump, vibrato),
// the filter's cut-off and the envelope are worked out at each chunk's start; within a chunk the
// pitch holds and the level moves in a straight line to the next chunk's.
void AddLayer(const SynthLayer& l, float gain, std::uint32_t seed, std::vector<float>& out) {
    const std::size_t start = SamplesOf(l.delay);
    if (start >= out.size()) return;
    const std::size_t length = std::min(SamplesOf(l.attack + l.sustain + l.release), out.size() - start);
    const float dt = 1.0f / static_cast<float>(kSynthRate);
    LayerVoice v{l, NoiseSource{seed ? seed : 1u}, {}, {}};
    v.held = v.noise.Next();
    if (l.highpass > 0.0f) v.highpass.Tune(l.highpass);
    if (l.lowpass > 0.0f) v.lowpass.Tune(l.lowpass, l.resonance);
    const float chunkSeconds = dt * kFilterUpdateInterval;
    const float slidePerChunk = std::exp2(l.sweep * chunkSeconds);
    const float cutoffSlidePerChunk = std::exp2(l.lowpassSweep * chunkSeconds);
    const float maxFrequency = 0.45f * static_cast<float>(kSynthRate);
    const float level = gain * l.gain;
    float frequency = l.frequency;
    float cutoff = l.lowpass;
    float vibratoPhase = 0.0f;
    for (std::size_t at = 0; at < length; at += kFilterUpdateInterval) {
        const int count = static_cast<int>(std::min<std::size_t>(kFilterUpdateInterval, length - at));
        const float t = static_cast<float>(at) * dt;
        float f = l.jumpAt > 0.0f && t >= l.jumpAt ? frequency * l.jumpRatio : frequency;
        if (l.vibratoDepth > 0.0f) {
            f *= std::exp2(l.vibratoDepth / 12.0f * FastSine(vibratoPhase));
            vibratoPhase += l.vibratoRate * chunkSeconds;
            vibratoPhase -= std::floor(vibratoPhase);
        }
        if (l.lowpass > 0.0f && l.lowpassSweep != 0.0f && at > 0) v.lowpass.Tune(cutoff, l.resonance);
        const float from = level * EnvelopeAt(l, t);
        const float to = level * EnvelopeAt(l, t + static_cast<float>(count) * dt);
        AddChunkOf(v, out.data() + start + at, count, std::min(std::min(f, maxFrequency) * dt, 1.0f), from,
                   (to - from) / static_cast<float>(count));
        frequency = std::clamp(frequency * slidePerChunk, 1.0f, maxFrequency);
        cutoff *= cutoffSlidePerChunk;
    }
}

} // namespace

std::size_t SoundSynth::LengthOf(const SoundRecipe& recipe, const NoteShape& note) {
    float end = 0.0f;
    for (const SynthLayer& layer : recipe.layers) end = std::max(end, ShapedLayer(layer, note).EndSeconds());
    return SamplesOf(end);
}

void SoundSynth::Build(const SoundRecipe& recipe, std::vector<float>& out, const NoteShape& note) {
    out.assign(LengthOf(recipe, note), 0.0f);
    std::uint32_t seed = recipe.seed;
    for (const SynthLayer& layer : recipe.layers) {
        AddLayer(ShapedLayer(layer, note), recipe.gain, seed, out);
        seed = seed * 1664525u + 1013904223u;
    }
}

} // namespace encore
