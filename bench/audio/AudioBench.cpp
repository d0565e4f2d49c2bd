// The audio budgets: mixing 32 effect voices and the run's music with every layer into one
// 10 ms stereo buffer at 48 kHz (at most 0.2 ms on one core), and building every sound of the
// shipped assets at start (at most 50 ms).
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/data/AssetFolders.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace encore;

const AssetFolders& ShippedAssets() {
    static const AssetFolders folders = [] {
        std::string error;
        const auto shipped = AssetFolders::LocateShipped({}, error);
        if (shipped.empty()) {
            std::fprintf(stderr, "bench_audio: %s\n", error.c_str());
            std::exit(1);
        }
        return AssetFolders(shipped);
    }();
    return folders;
}

const SoundLibrary& ShippedSounds() {
    static SoundLibrary library;
    static const bool loaded = [] {
        DataErrors errors;
        library.Load(ShippedAssets(), errors);
        if (!errors.Empty()) {
            std::fprintf(stderr, "bench_audio: %s\n", errors.Lines().front().c_str());
            std::exit(1);
        }
        return true;
    }();
    (void)loaded;
    return library;
}

void BM_BuildEverySound(benchmark::State& state) {
    std::size_t samples = 0;
    for (auto _ : state) {
        SoundLibrary library;
        DataErrors errors;
        library.Load(ShippedAssets(), errors);
        samples = library.SampleCount();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_BuildEverySound)->Unit(benchmark::kMillisecond);

void BM_MixThirtyTwoVoicesAndMusic(benchmark::State& state) {
    const SoundLibrary& library = ShippedSounds();
    const MusicTrack* run = library.FindTrack("music/Run");
    const SoundBuffer* cheer = library.FindSound("Cheer");
    if (!run || !cheer) {
        state.SkipWithError("the shipped sounds lack music/Run or Cheer");
        return;
    }
    Mixer mixer;
    mixer.PlayMusic(*run, run->FindSection("run"), 0b11111);
    // Looping and pitched, so every voice takes the interpolating path for the whole run.
    for (int i = 0; i < 32; ++i) mixer.Play(*cheer, {.gain = 0.1f, .pan = (i % 5) * 0.5f - 1.0f, .pitch = 0.9f + 0.01f * i, .loop = true});
    constexpr int kFrames = kAudioSampleRate / 100;
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_MixThirtyTwoVoicesAndMusic)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
