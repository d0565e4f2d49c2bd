/*
 * Fills a SoundRecipe from JSON, checking each value against the range allowed for it. Read
 * handles the recipe's own fields, then gives each layer object to ReadRecipeLayer, which writes
 * over the defaults of a fresh SynthLayer. Reading goes on after a fault, so the recipe may be
 * partly filled or hold clamped values when Read returns false. Callers must go by that result.
 */
#include "engine/audio/SoundRecipeReader.h"

#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

namespace encore {
namespace {

// The fault messages in Read spell out "1 to 16", so they must change along with this number.
constexpr std::size_t kRecipeMaxLayers = 16;
// Limits each time by itself, not their sum: delay, attack, sustain and release at 30 each make a
// layer of 120 seconds.
constexpr float kRecipeMaxSeconds = 30.0f;

void ReadRecipeLayer(const SoundJsonReader& r, const nlohmann::json& v, const std::string& path, SynthLayer& l) {
    if (!r.ExpectObject(v, path)) return;
    r.CheckKeys(v, path, {"wave", "duty", "frequency", "sweep", "jump", "vibrato", "envelope", "lowpass", "highpass", "delay", "gain"});
    std::string wave;
    // The name is parsed only if a string was read, so a missing or mistyped wave gets one fault,
    // not two. An unknown name leaves the layer's default wave.
    if (r.String(v, path, "wave", wave, true) && !SoundRecipeReader::ParseWaveform(wave, l.wave))
        r.Fault(SoundJsonKeyPath(path, "wave"), "expected one of \"sine\", \"square\", \"saw\", \"triangle\", \"noise\", got " +
                                                    DescribeJson(nlohmann::json(wave)));
    r.Number(v, path, "duty", l.duty, 0.05f, 0.95f);
    r.Number(v, path, "frequency", l.frequency, 1.0f, 20000.0f, true);
    r.Number(v, path, "sweep", l.sweep, -48.0f, 48.0f);
    r.Number(v, path, "highpass", l.highpass, 0.0f, 20000.0f);
    r.Number(v, path, "delay", l.delay, 0.0f, kRecipeMaxSeconds);
    r.Number(v, path, "gain", l.gain, 0.0f, 4.0f);
    if (const auto it = v.find("jump"); it != v.end()) {
        const std::string at = SoundJsonKeyPath(path, "jump");
        if (r.ExpectObject(*it, at)) {
            r.CheckKeys(*it, at, {"at", "ratio"});
            // 0 is accepted but means no jump, because the synth applies the ratio only when
            // jumpAt is above 0.
            r.Number(*it, at, "at", l.jumpAt, 0.0f, kRecipeMaxSeconds, true);
            r.Number(*it, at, "ratio", l.jumpRatio, 0.125f, 8.0f, true);
        }
    }
    if (const auto it = v.find("vibrato"); it != v.end()) {
        const std::string at = SoundJsonKeyPath(path, "vibrato");
        if (r.ExpectObject(*it, at)) {
            r.CheckKeys(*it, at, {"depth", "rate"});
            // Depth is in semitones, so the limit of 12 bends the pitch by up to an octave either
            // way.
            r.Number(*it, at, "depth", l.vibratoDepth, 0.0f, 12.0f, true);
            r.Number(*it, at, "rate", l.vibratoRate, 0.0f, 60.0f, true);
        }
    }
    const std::string envelopePath = SoundJsonKeyPath(path, "envelope");
    if (const auto it = v.find("envelope"); it == v.end()) {
        // The envelope object must be there, but each of its fields may be left out.
        r.Fault(envelopePath, "missing (expected an object with attack, sustain, punch and release)");
    } else if (r.ExpectObject(*it, envelopePath)) {
        r.CheckKeys(*it, envelopePath, {"attack", "sustain", "punch", "release"});
        r.Number(*it, envelopePath, "attack", l.attack, 0.0f, kRecipeMaxSeconds);
        r.Number(*it, envelopePath, "sustain", l.sustain, 0.0f, kRecipeMaxSeconds);
        r.Number(*it, envelopePath, "punch", l.punch, 0.0f, 4.0f);
        r.Number(*it, envelopePath, "release", l.release, 0.0f, kRecipeMaxSeconds);
        // Tests the values after defaults and clamping. An empty envelope passes with 0 + 0.1 +
        // 0.1 = 0.2 seconds, while sustain 0 and release 0 without an attack fail. Punch is a
        // level, not a time, so it does not count.
        if (l.attack + l.sustain + l.release <= 0.0f) r.Fault(envelopePath, "expected attack + sustain + release above 0 seconds");
    }
    if (const auto it = v.find("lowpass"); it != v.end()) {
        const std::string at = SoundJsonKeyPath(path, "lowpass");
        if (r.ExpectObject(*it, at)) {
            r.CheckKeys(*it, at, {"cutoff", "sweep", "resonance"});
            // Required and at least 10 because the synth takes a cut-off of 0 as no filter; a
            // lowpass object therefore always turns the filter on.
            r.Number(*it, at, "cutoff", l.lowpass, 10.0f, 20000.0f, true);
            r.Number(*it, at, "sweep", l.lowpassSweep, -48.0f, 48.0f);
            // The synth's damping is 2 - 2 * resonance, so this upper limit keeps it near 0.1,
            // above zero.
            r.Number(*it, at, "resonance", l.resonance, 0.0f, 0.95f);
        }
    }
}

} // namespace

// Names match exactly, lower case only; `out` is untouched when none does.
bool SoundRecipeReader::ParseWaveform(std::string_view name, Waveform& out) {
    static constexpr std::pair<std::string_view, Waveform> kWaves[] = {
        {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"saw", Waveform::Saw},
        {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise}};
    for (const auto& [waveName, wave] : kWaves) {
        if (waveName == name) {
            out = wave;
            return true;
        }
    }
    return false;
}

bool SoundRecipeReader::Read(const SoundJsonReader& r, const nlohmann::json& v, const std::string& path, SoundRecipe& recipe,
                             std::string_view extraKey) {
    // The error list may already hold faults from other files, so success is judged by whether the
    // count has grown since this point.
    const std::size_t before = r.Errors().Count();
    if (!r.ExpectObject(v, path)) return false;
    if (extraKey.empty()) {
        r.CheckKeys(v, path, {"gain", "seed", "layers"});
    } else {
        r.CheckKeys(v, path, {"gain", "seed", "layers", extraKey});
    }
    r.Number(v, path, "gain", recipe.gain, 0.0f, 4.0f);
    // Integer fills an int, so the seed passes through one. The range 0 to 1 << 30 fits both
    // types, and an absent seed keeps the recipe's own.
    int seed = static_cast<int>(recipe.seed);
    r.Integer(v, path, "seed", seed, 0, 1 << 30);
    recipe.seed = static_cast<std::uint32_t>(seed);
    const std::string layersPath = SoundJsonKeyPath(path, "layers");
    const auto layers = v.find("layers");
    if (layers == v.end()) {
        r.Fault(layersPath, "missing (expected an array of 1 to 16 layers)");
    } else if (r.ExpectArray(*layers, layersPath)) {
        if (layers->empty() || layers->size() > kRecipeMaxLayers) {
            r.Fault(layersPath, "expected 1 to 16 layers, got " + std::to_string(layers->size()));
        }
        recipe.layers.clear();
        // With 20 layers the count is reported once and the first 16 are still read, so their
        // faults show up too.
        const std::size_t count = std::min(layers->size(), kRecipeMaxLayers);
        // Resizing after the clear gives each layer its defaults, even if the caller passes a
        // recipe that already had layers.
        recipe.layers.resize(count);
        for (std::size_t i = 0; i < count; ++i) ReadRecipeLayer(r, (*layers)[i], SoundJsonIndexPath(layersPath, i), recipe.layers[i]);
    }
    return r.Errors().Count() == before;
}

} // namespace encore
