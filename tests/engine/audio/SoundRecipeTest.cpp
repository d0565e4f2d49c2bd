// Synthesis recipes: every bad field is one message naming the file and the path, and a good
// recipe builds the samples its envelope, pitch and filters describe.
#include "engine/audio/AudioFormat.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "tests/engine/audio/AudioTestSounds.h"

#include <gtest/gtest.h>

#include <string>

namespace encore {
namespace {

// Checks recipes from two sides. Faulty and timed recipes go in as JSON text through SoundLibrary,
// which reports errors and keeps a sound only when there are none; the others are filled in as
// SoundRecipe values and handed straight to SoundSynth::Build. The built samples are judged by
// zero crossings, peaks and RMS levels, not against stored recordings. Sample indices stand for
// time at the engine's rate, one value per frame.
struct BadRecipeCase {
    const char* what;
    std::string text;
    std::string message; // the one expected message (its start)
};

// Adds `fields` to a layer that is already valid, so that they hold the only fault. They follow a
// comma, so they must be at least one complete JSON member without a trailing comma; otherwise the
// text fails as invalid JSON before the field is looked at.
std::string Layer(const std::string& fields) {
    return R"({"kind": "effect", "layers": [{"wave": "square", "frequency": 440, "envelope": {"sustain": 0.1}, )" + fields + "}]}";
}

TEST(SoundRecipe, EachBadFieldIsOneMessageWithFileAndPath) {
    // Some rows also fix which check comes first. The unknown kind has no layers, yet only the
    // kind is reported. The deep nesting sits in an unknown field "x", yet only the depth is: its
    // 40 brackets are balanced, so the JSON itself is valid and just passes the limit of 32.
    const BadRecipeCase cases[] = {
        {"misspelt wave", R"({"kind": "effect", "layers": [{"wave": "sqare", "frequency": 440, "envelope": {"sustain": 0.1}}]})",
         R"(sounds/Bad.json: $.layers[0].wave: expected one of "sine", "square", "saw", "triangle", "noise", got "sqare")"},
        {"frequency below range", R"({"kind": "effect", "layers": [{"wave": "sine", "frequency": 0, "envelope": {"sustain": 0.1}}]})",
         "sounds/Bad.json: $.layers[0].frequency: expected a number from 1 to 20000, got 0"},
        {"unknown top-level field", R"({"kind": "effect", "volume": 1, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 0.1}}]})",
         "sounds/Bad.json: $.volume: unknown field"},
        {"gain of the wrong type", R"({"kind": "effect", "gain": "loud", "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 0.1}}]})",
         R"(sounds/Bad.json: $.gain: expected a number, got "loud")"},
        {"missing envelope", R"({"kind": "effect", "layers": [{"wave": "sine", "frequency": 440}]})",
         "sounds/Bad.json: $.layers[0].envelope: missing"},
        {"empty envelope", R"({"kind": "effect", "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 0, "release": 0}}]})",
         "sounds/Bad.json: $.layers[0].envelope: expected attack + sustain + release above 0 seconds"},
        {"no layers", R"({"kind": "effect", "layers": []})", "sounds/Bad.json: $.layers: expected 1 to 16 layers, got 0"},
        {"unknown kind", R"({"kind": "sfx"})", R"(sounds/Bad.json: $.kind: expected "effect" or "music", got "sfx")"},
        {"resonance above range", Layer(R"("lowpass": {"cutoff": 800, "resonance": 1.5})"),
         "sounds/Bad.json: $.layers[0].lowpass.resonance: expected a number from 0 to 0.95, got 1.5"},
        {"jump without ratio", Layer(R"("jump": {"at": 0.05})"), "sounds/Bad.json: $.layers[0].jump.ratio: missing"},
        {"unknown envelope field", R"({"kind": "effect", "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 0.1, "hold": 1}}]})",
         "sounds/Bad.json: $.layers[0].envelope.hold: unknown field"},
        {"layer not an object", R"({"kind": "effect", "layers": [3]})", "sounds/Bad.json: $.layers[0]: expected an object, got 3"},
        {"broken JSON", R"({"kind": "effect", )", "sounds/Bad.json: invalid JSON: "},
        {"nested too deep", R"({"kind": "effect", "x": )" + std::string(40, '[') + std::string(40, ']') + "}",
         "sounds/Bad.json: nested deeper than 32 levels"},
    };
    for (const BadRecipeCase& c : cases) {
        // Library and errors are new for each case, so one row's messages can't be counted in
        // another.
        SoundLibrary library;
        DataErrors errors;
        library.LoadText("Bad", "sounds/Bad.json", c.text, errors);
        // ASSERT, because the next check takes the first line and there must be one.
        ASSERT_EQ(errors.Count(), 1u) << c.what << ": " << (errors.Empty() ? "" : errors.Lines().front());
        // True only when the message begins with the expected text; what follows, such as the JSON
        // parser's own wording, is left open.
        EXPECT_EQ(errors.Lines().front().rfind(c.message, 0), 0u) << c.what << ": " << errors.Lines().front();
        EXPECT_EQ(library.FindSound("Bad"), nullptr) << c.what << ": a faulty recipe is left out";
    }
}

TEST(SoundRecipe, LengthFollowsTheLongestLayerWithItsDelay) {
    SoundLibrary library;
    // The first layer lasts 0.01 + 0.1 + 0.09 = 0.2 s. The second ends at 0.3 + 0.05 + 0.05 = 0.4
    // s and so sets the length, although it is the shorter one.
    test::LoadSounds(library, {{"Two", R"({"kind": "effect", "layers": [
        {"wave": "sine", "frequency": 440, "envelope": {"attack": 0.01, "sustain": 0.1, "release": 0.09}},
        {"wave": "noise", "frequency": 20000, "delay": 0.3, "envelope": {"sustain": 0.05, "release": 0.05}}]})"}});
    const SoundBuffer* sound = library.FindSound("Two");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->Seconds(), 0.4, 1.0 / kAudioSampleRate);
    // The gap between the layers is silent: the first ends at 0.2 s, the second starts at 0.3 s.
    const std::size_t gapStart = kAudioSampleRate * 21 / 100, gapEnd = kAudioSampleRate * 29 / 100;
    // Samples 10080 to 13919, which keeps 10 ms clear of both edges of the gap, so rounding at a
    // layer's end or start can't fail the test.
    for (std::size_t i = gapStart; i < gapEnd; ++i) ASSERT_EQ(sound->samples[i], 0.0f) << i;
}

TEST(SoundRecipe, BuildsTheSameSamplesEveryTimeAndTheSeedChangesNoise) {
    SoundRecipe recipe;
    recipe.layers.push_back({});
    recipe.layers[0].wave = Waveform::Noise;
    recipe.layers[0].frequency = 20000.0f;
    std::vector<float> first, again, reseeded;
    SoundSynth::Build(recipe, first);
    SoundSynth::Build(recipe, again);
    // The seed is the one thing changed, so any difference in the samples comes from it.
    recipe.seed = 99;
    SoundSynth::Build(recipe, reseeded);
    // Compares every sample exactly, without a tolerance: building must be repeatable to the last
    // bit.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, reseeded);
}

// Zero crossings of a stretch of samples: twice the frequency of a tone per second.
int CrossingsOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    // Each sample is compared with the one before it, hence from + 1. Zero counts as positive, so
    // a wave that lands exactly on zero on its way through is counted once and not twice.
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

TEST(SoundRecipe, PitchJumpSweepAndEnvelopeShapeTheSound) {
    SoundRecipe recipe;
    SynthLayer tone;
    tone.wave = Waveform::Sine;
    tone.frequency = 1000.0f;
    tone.sustain = 0.2f;
    tone.release = 0.0f;
    // The jump comes halfway through the 0.2 s tone, which leaves two stretches of 0.1 s to
    // compare.
    tone.jumpAt = 0.1f;
    tone.jumpRatio = 2.0f;
    tone.punch = 0.5f;
    recipe.layers.push_back(tone);
    std::vector<float> s;
    SoundSynth::Build(recipe, s);
    const std::size_t tenth = kAudioSampleRate / 10;
    // 1000 Hz * 0.1 s * 2 crossings = 200, and 400 after the jump doubles the pitch. The tolerance
    // of 2 covers crossings that fall on the edge of a stretch.
    EXPECT_NEAR(CrossingsOf(s, 0, tenth), 200, 2);           // 1 kHz for 0.1 s
    EXPECT_NEAR(CrossingsOf(s, tenth, 2 * tenth), 400, 2);   // an octave up after the jump
    // The first 10 ms hold ten full periods, so the peak is certain to be in there. A punch of 0.5
    // on a level of 1 starts near 1.5 and sinks from there, hence the bound of 1.4.
    EXPECT_GT(*std::max_element(s.begin(), s.begin() + 480), 1.4f); // the punch lifts the start

    recipe.layers[0].jumpAt = 0.0f;
    recipe.layers[0].sweep = -5.0f; // falls five octaves per second
    // Builds into the vector already used above; the result must replace the old samples, as the
    // counts start at index 0.
    SoundSynth::Build(recipe, s);
    // Half an octave is lost per 0.1 s, so the first stretch has about 1.41 times the crossings of
    // the second, comfortably above 1.3.
    EXPECT_GT(CrossingsOf(s, 0, tenth), CrossingsOf(s, tenth, 2 * tenth) * 1.3);
}

TEST(SoundRecipe, LowPassTakesTheHighsOutAndHighPassTheLows) {
    // Gives the level of one sine after filtering. A cutoff of 0 leaves that filter out, which
    // provides the reference level each check compares with.
    const auto rmsWith = [](float frequency, float lowpass, float highpass) {
        SoundRecipe recipe;
        SynthLayer tone;
        tone.wave = Waveform::Sine;
        tone.frequency = frequency;
        tone.sustain = 0.2f;
        tone.release = 0.0f;
        tone.lowpass = lowpass;
        tone.highpass = highpass;
        recipe.layers.push_back(tone);
        std::vector<float> s;
        SoundSynth::Build(recipe, s);
        // After the first 0.1 s, once the filters have settled.
        double sum = 0.0;
        // Summed in double so that thousands of small squares don't lose precision. The tone has
        // 9600 samples, so the second half is measured and the divisor is not zero.
        for (std::size_t i = 4800; i < s.size(); ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(s.size() - 4800));
    };
    // 8000 Hz lies four octaves above the cutoff and must nearly vanish, while 200 Hz, below the
    // same cutoff, must keep at least 80 percent. The high-pass is tested from the other side with
    // 50 Hz, far below 2000 Hz.
    EXPECT_LT(rmsWith(8000.0f, 500.0f, 0.0f), 0.05 * rmsWith(8000.0f, 0.0f, 0.0f));
    EXPECT_GT(rmsWith(200.0f, 500.0f, 0.0f), 0.8 * rmsWith(200.0f, 0.0f, 0.0f));
    EXPECT_LT(rmsWith(50.0f, 0.0f, 2000.0f), 0.1 * rmsWith(50.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace encore
