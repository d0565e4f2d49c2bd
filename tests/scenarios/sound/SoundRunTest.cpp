// Whole greedy runs mixed offline: every coin picked starts its sound within one buffer of its
// frame (every other effect silenced through an overlay and the music bus down), the mix repeats
// sample for sample, and switching the sound off mid-run leaves digital silence within 256
// samples (5.3 ms).
#include "app/DataRegistration.h"
#include "app/sim/SimSession.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/GameSounds.h"
#include "game/audio/SoundEffect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace encore::app {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFrameSamples = 800; // one 1/60 s frame at 48 kHz

struct MixedRun {
    std::vector<float> mix;                 // interleaved stereo
    std::vector<std::uint64_t> coinFrames;  // frames of CoinPicked, as --events numbers them
};

fs::path ScratchFolder() {
    const fs::path dir = fs::temp_directory_path() /
                         ("encore-soundrun-" + std::to_string(getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "sounds");
    return dir;
}

// An overlay in which every effect but the coin is silent.
fs::path OnlyCoinsOverlay() {
    const fs::path dir = ScratchFolder();
    for (std::string_view name : kSoundEffectNames) {
        if (name == SoundEffectName(SoundEffect::Coin)) continue;
        std::ofstream(dir / "sounds" / (std::string(name) + ".json"))
            << R"({"kind": "effect", "gain": 0, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 0.01}}]})";
    }
    return dir;
}

// The samples of a 16-bit stereo WAV file as floats (the header is checked by the engine's tests).
std::vector<float> ReadMix(const fs::path& wav) {
    std::ifstream file(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> mix;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        const auto low = static_cast<unsigned char>(bytes[at]), high = static_cast<unsigned char>(bytes[at + 1]);
        mix.push_back(static_cast<float>(static_cast<std::int16_t>(low | (high << 8))) / 32767.0f);
    }
    return mix;
}

// Plays greedy runs with the mix streamed to run.wav in `overlay` and read back; `switchOffAtFrame` turns the sound off then.
MixedRun PlayMixed(const fs::path& overlay, int runs, std::uint64_t switchOffAtFrame = 0) {
    SimOptions options;
    options.runs = runs;
    options.events = true;
    options.audioOut = (overlay / "run.wav").string();
    options.common.assets = overlay.string();
    std::FILE* events = std::tmpfile();
    MixedRun run;
    {
        SimSession session(options, RegisterAllData, events);
        std::string error;
        EXPECT_TRUE(session.Boot(error)) << error;
        if (!error.empty()) return run;
        AudioSystem& audio = session.GetRuntime().GetService<AudioSystem>();
        audio.GetMixer().SetBusGain(AudioBus::Music, 0.0f);
        while (session.Step()) {
            if (switchOffAtFrame && session.Frame() == switchOffAtFrame) GameSounds::SetSoundsEnabled(false);
        }
        EXPECT_TRUE(session.SaveAudio(error)) << error;
    }
    run.mix = ReadMix(overlay / "run.wav");
    std::rewind(events);
    char line[512];
    while (std::fgets(line, sizeof line, events)) {
        const auto value = nlohmann::json::parse(line, nullptr, false);
        if (!value.is_discarded() && value.value("event", nlohmann::json()) == "CoinPicked") run.coinFrames.push_back(value["frame"].get<std::uint64_t>());
    }
    std::fclose(events);
    return run;
}

// First sample frame at or after `from` louder than the threshold.
std::size_t OnsetFrom(const std::vector<float>& mix, std::size_t fromFrame) {
    for (std::size_t f = fromFrame; 2 * f + 1 < mix.size(); ++f) {
        if (std::fabs(mix[2 * f]) > 1e-3f || std::fabs(mix[2 * f + 1]) > 1e-3f) return f;
    }
    return mix.size() / 2;
}

TEST(SoundRun, EveryCoinPickedSoundsWithinOneBufferOfItsFrame) {
    const fs::path overlay = OnlyCoinsOverlay();
    // The three tutorials have no coins; the first generated level has many on the greedy line.
    const MixedRun run = PlayMixed(overlay, 4);
    ASSERT_GT(run.coinFrames.size(), 3u);
    std::size_t checked = 0;
    std::uint64_t previous = 0;
    for (std::uint64_t frame : run.coinFrames) {
        // A coin picked while the one before still rings cannot show its own onset.
        const bool clear = previous == 0 || frame - previous > 20;
        previous = frame;
        if (!clear) continue;
        // Frame f (counted from 1) is mixed into samples [(f - 1) * 800, f * 800).
        const std::size_t expected = (frame - 1) * kFrameSamples;
        const std::size_t onset = OnsetFrom(run.mix, expected - kFrameSamples);
        EXPECT_GE(onset + kFrameSamples, expected) << "coin at frame " << frame;
        EXPECT_LE(onset, expected + kFrameSamples) << "coin at frame " << frame;
        ++checked;
    }
    EXPECT_GT(checked, 0u);
    fs::remove_all(overlay);
}

TEST(SoundRun, TheMixRepeatsAndTheSwitchLeavesDigitalSilence) {
    const fs::path overlay = ScratchFolder();
    const MixedRun first = PlayMixed(overlay, 1);
    const MixedRun again = PlayMixed(overlay, 1);
    ASSERT_GT(first.mix.size(), 60 * 2 * kFrameSamples);
    EXPECT_TRUE(first.mix == again.mix) << "the same seed mixes the same samples";

    // Off after frame 300, in the middle of the run: the next buffer falls to silence in its first
    // 256 samples, and nothing but zeros follows.
    const MixedRun switched = PlayMixed(overlay, 1, 300);
    ASSERT_EQ(switched.mix.size(), first.mix.size()) << "the run itself is the same";
    double before = 0.0;
    for (std::size_t i = 0; i < 2 * 299 * kFrameSamples; ++i) before += std::fabs(switched.mix[i]);
    EXPECT_GT(before, 1.0) << "the effects sounded before the switch";
    std::size_t loud = 0;
    for (std::size_t i = 2 * (300 * kFrameSamples + 256); i < switched.mix.size(); ++i) loud += switched.mix[i] != 0.0f;
    EXPECT_EQ(loud, 0u);
    fs::remove_all(overlay);
}

} // namespace
} // namespace encore::app
