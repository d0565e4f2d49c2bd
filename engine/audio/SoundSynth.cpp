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

float Oscillator(Waveform wave, float phase, float duty, float held) {
    switch (wave) {
    case Waveform::Sine: return FastSine(phase);
    // Less the pulse's mean, so a narrow pulse adds no offset to the mix.
    case Waveform::Square: return (phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f);
    case Waveform::Saw: return 2.0f * phase - 1.0f;
    case Waveform::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Waveform::Noise: return held;
    }
    return 0.0f;
}

void AddLayer(const SynthLayer& l, float gain, std::uint32_t seed, std::vector<float>& out) {
    const std::size_t start = SamplesOf(l.delay);
    const std::size_t length = SamplesOf(l.attack + l.sustain + l.release);
    const float dt = 1.0f / static_cast<float>(kSynthRate);
    NoiseSource noise{seed ? seed : 1u};
    LowPassFilter lowpass;
    HighPassFilter highpass;
    if (l.highpass > 0.0f) highpass.Tune(l.highpass);
    float phase = 0.0f;
    float held = noise.Next();
    // The pitch's slide is a product per sample; the vibrato a separate phase.
    const float slidePerSample = std::exp2(l.sweep * dt);
    const float cutoffSlidePerSample = std::exp2(l.lowpassSweep * dt);
    float frequency = l.frequency;
    float cutoff = l.lowpass;
    float vibratoPhase = 0.0f;
    float vibrato = 1.0f;
    const std::size_t jumpSample = l.jumpAt > 0.0f ? SamplesOf(l.jumpAt) : length + 1;
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        if (i % kFilterUpdateInterval == 0) {
            // Slow changes (the filter's slide, the vibrato) are worked out every few samples.
            if (l.lowpass > 0.0f && (i == 0 || l.lowpassSweep != 0.0f)) lowpass.Tune(cutoff, l.resonance);
            if (l.vibratoDepth > 0.0f) {
                vibrato = std::exp2(l.vibratoDepth / 12.0f * FastSine(vibratoPhase));
                vibratoPhase += l.vibratoRate * dt * kFilterUpdateInterval;
                vibratoPhase -= std::floor(vibratoPhase);
            }
        }
        if (i == jumpSample) frequency *= l.jumpRatio;
        const float f = frequency * vibrato;
        float x = Oscillator(l.wave, phase, l.duty, held);
        phase += std::min(f * dt, 1.0f);
        if (phase >= 1.0f) {
            phase -= 1.0f;
            held = noise.Next();
        } else if (l.wave == Waveform::Noise && f * dt >= 0.5f) {
            held = noise.Next();
        }
        if (l.lowpass > 0.0f) x = lowpass.Process(x);
        if (l.highpass > 0.0f) x = highpass.Process(x);
        out[start + i] += gain * l.gain * EnvelopeAt(l, static_cast<float>(i) * dt) * x;
        frequency *= slidePerSample;
        frequency = std::clamp(frequency, 1.0f, 0.45f * static_cast<float>(kSynthRate));
        cutoff *= cutoffSlidePerSample;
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
