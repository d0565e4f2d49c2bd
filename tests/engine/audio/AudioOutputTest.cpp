// Outputs and the audio service: the offline output mixes each game frame's share and stands
// still while paused, the WAV file holds the mix, the service ignores requests until an output
// runs, and the device output opens on SDL's audio device.
#include "engine/audio/AudioDeviceOutput.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioOutput.h"
#include "engine/audio/WavFile.h"
#include "tests/engine/audio/AudioTestSounds.h"
#include "tests/support/TestRuntime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace encore {
namespace {

TEST(OfflineAudioOutput, MixesEachFramesShareAndStandsStillWhilePaused) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Beep", test::BeepRecipe(1.0f)}});
    Mixer mixer;
    OfflineAudioOutput output;
    std::string error;
    ASSERT_TRUE(output.Open(mixer, error));
    for (int i = 0; i < 60; ++i) output.AfterFrame(1.0 / 60.0);
    EXPECT_EQ(output.Frames(), static_cast<std::uint64_t>(kAudioSampleRate)); // exactly 800 a frame
    // 48000 / 90 is 533.33, so three frames are due 1600 samples. Dropping the fraction each time
    // would give 1599.
    for (int i = 0; i < 3; ++i) output.AfterFrame(1.0 / 90.0);             // 533.33 each: the fractions add up
    EXPECT_EQ(output.Frames(), static_cast<std::uint64_t>(kAudioSampleRate + 1600));

    // Started before the pause but not yet mixed, so the beep has to wait for the output to
    // resume.
    mixer.Play(*library.FindSound("Beep"));
    output.SetPaused(true);
    const std::uint64_t mixedBefore = mixer.FramesRendered();
    // The recording still grows by 0.5 s, which is 24000 frames of silence, so it keeps pace with
    // game time while the mixer stands still.
    output.AfterFrame(0.5);
    EXPECT_EQ(mixer.FramesRendered(), mixedBefore) << "paused: the mixer does not move";
    EXPECT_EQ(test::PeakOf(output.Recording(), kAudioSampleRate + 1600, output.Frames()), 0.0f);
    output.SetPaused(false);
    output.AfterFrame(0.1);
    // 48000 + 1600 + 24000 = 73600: the beep begins with the first sample after the pause, with
    // nothing of it lost.
    EXPECT_EQ(test::OnsetOf(output.Recording(), 0), static_cast<std::size_t>(kAudioSampleRate + 1600 + kAudioSampleRate / 2));
}

TEST(OfflineAudioOutput, StreamsTheSameBytesAsAWholeMixWrittenAtOnce) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Beep", test::BeepRecipe(0.3f)}});
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const auto streamed = folder / "encore-stream-test.wav", whole = folder / "encore-whole-test.wav";
    // Plays the same script into whichever output it is given, with a new Mixer each time, so the
    // two mixes can be compared byte for byte.
    const auto mix = [&](OfflineAudioOutput& output) {
        Mixer mixer;
        std::string error;
        ASSERT_TRUE(output.Open(mixer, error));
        for (int frame = 0; frame < 40; ++frame) {
            // Beeps start at frames 0, 7, 14, 21, 28 and 35. Each lasts 18 frames, so they
            // overlap, and the alternating pan makes the channels differ, which would expose
            // swapped ones.
            if (frame % 7 == 0) mixer.Play(*library.FindSound("Beep"), {.pan = frame % 2 ? 0.5f : -0.5f});
            output.AfterFrame(1.0 / 60.0);
        }
    };
    OfflineAudioOutput streaming, memory;
    std::string error;
    ASSERT_TRUE(streaming.StreamTo(streamed, error)) << error;
    mix(streaming);
    EXPECT_FALSE(std::filesystem::exists(streamed)) << "the name is taken only when the file is complete";
    ASSERT_TRUE(streaming.FinishStream(error)) << error;
    mix(memory);
    ASSERT_TRUE(WavFile::Write(whole, memory.Recording(), error)) << error;
    // A streaming output keeps no samples in memory, yet still counts the frames it has written.
    EXPECT_TRUE(streaming.Recording().empty());
    EXPECT_EQ(streaming.Frames(), 40u * 800u);
    const auto slurp = [](const std::filesystem::path& p) {
        std::ifstream file(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(slurp(streamed), slurp(whole));
    // A 44-byte header, then 32000 frames of two 16-bit samples, 4 bytes each: 128044 bytes in
    // all.
    EXPECT_EQ(slurp(streamed).size(), 44u + 40u * 800u * 4u);
    std::filesystem::remove(streamed);
    std::filesystem::remove(whole);
    EXPECT_FALSE(streaming.StreamTo("/nonexistent-folder/x.wav", error));
}

TEST(WavFile, HoldsAStereoSixteenBitMixOfTheSamples) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "encore-wav-test.wav";
    // Six samples make three stereo frames. 2.0 lies outside the range on purpose, to show the
    // clamping.
    const std::vector<float> mix{0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -0.25f};
    std::string error;
    ASSERT_TRUE(WavFile::Write(path, mix, error)) << error;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    // WAV numbers are little-endian. The casts to unsigned char stop bytes of 0x80 and above from
    // being sign-extended into the upper bits.
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 56 bytes in the file, 48 here.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);       // PCM
    EXPECT_EQ(u16(22), 2u);       // stereo
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u16(34), 16u);      // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 12u);
    // Samples are scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384, -0.25 gives
    // -8191.75 and so -8192. 2.0 is clamped to full scale, and -1 becomes -32767, not -32768.
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -8192};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), expected[i]) << i;
}

TEST(AudioSystem, IgnoresRequestsUntilAnOutputRunsAndKeepsTheSwitchAcrossStart) {
    test::TestRuntime rt;
    AudioSystem& audio = rt.runtime.GetService<AudioSystem>();
    test::LoadSounds(audio.Library(), {{"Beep", test::BeepRecipe(0.5f)}});
    EXPECT_FALSE(audio.Play("Beep").Valid()) << "no output yet";
    // Set before any output exists. The refusal after Start shows that starting does not turn the
    // switch back on.
    audio.SetEnabled(false);

    auto owned = std::make_unique<OfflineAudioOutput>();
    // Taken before the move, because `owned` is null afterwards while the service keeps the output
    // alive.
    OfflineAudioOutput& output = *owned;
    std::string error;
    ASSERT_TRUE(audio.Start(std::move(owned), error)) << error;
    EXPECT_FALSE(audio.Play("Beep").Valid()) << "switched off";
    audio.SetEnabled(true);
    EXPECT_FALSE(audio.Play("NoSuchSound").Valid());
    rt.Frames(3);
    EXPECT_TRUE(audio.Play("Beep").Valid());
    rt.Frames(2);
    // Three frames of silence, then the beep from the fourth frame's end on.
    EXPECT_EQ(output.Frames(), 5u * 800u);
    // Three frames of 800 samples passed before Play, so the beep starts at 2400. The refused
    // requests left no sound behind.
    EXPECT_EQ(test::OnsetOf(output.Recording(), 0), 3u * 800u);
    EXPECT_FALSE(audio.PlayMusic("NoSuchTrack", "run", 1));
}

TEST(AudioDeviceOutput, OpensSdlsAudioDeviceAndCloses) {
    // The dummy driver stands in for a sound card on machines without one.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the output, so it is destroyed after it and outlives the device that reads
    // from it.
    Mixer mixer;
    AudioDeviceOutput output(512);
    std::string error;
    ASSERT_TRUE(output.Open(mixer, error)) << error;
    EXPECT_NE(output.Describe().find("48000 Hz"), std::string::npos) << output.Describe();
    output.SetPaused(true);
    output.SetPaused(false);
    output.Close();
    // SDL_WasInit returns the mask of running subsystems, so 0 means that audio has been shut down
    // again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the output quits the audio subsystem it started";
}

} // namespace
} // namespace encore
