// The mixer: a fixed set of voices playing sound buffers with their own gain, pan and pitch,
// two buses (music, effects) with their own gain, fades, the music sequencer, the master
// switch and a limiter at the end. The game thread queues changes (Play, Stop, fades, music
// requests) into a lock-free queue; the audio thread applies them at the start of each Render
// and mixes. Render never allocates and never waits for the game thread.
#pragma once

#include "engine/audio/GainRamp.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SpscQueue.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace encore {

enum class AudioBus : std::uint8_t { Music, Effects };

/// Names a voice started by Play; stays valid (doing nothing) after the voice ended.
struct VoiceHandle {
    std::uint32_t id = 0;
    bool Valid() const { return id != 0; }
};

/// How Play starts a voice.
struct PlayParams {
    float gain = 1.0f;     ///< 0 silent, 1 as built
    float pan = 0.0f;      ///< -1 left, 0 centre, 1 right (equal power)
    float pitch = 1.0f;    ///< playback rate: 2 is an octave up and half as long
    AudioBus bus = AudioBus::Effects;
    bool loop = false;
    float fadeInSeconds = 0.0f;
};

class Mixer {
public:
    static constexpr int kEffectVoices = 64;
    static constexpr int kMusicVoices = 48;
    /// Frames mixed in one go inside Render (longer requests are split).
    static constexpr int kBlockFrames = 256;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- game thread: queued, applied when the next Render starts -----------------------------
    /// Starts `sound` (which must outlive the voice). The oldest voice of the pool makes way
    /// when all are busy.
    VoiceHandle Play(const SoundBuffer& sound, const PlayParams& params = {});
    /// Stops a voice, fading over `fadeSeconds` (0: at once).
    void Stop(VoiceHandle voice, float fadeSeconds = 0.0f);
    /// Moves a bus's gain over `seconds`.
    void SetBusGain(AudioBus bus, float gain, float seconds = 0.0f);
    /// Off: the output falls to digital silence within 5 ms and stays there while everything
    /// (voices, music) keeps running silently; effects asked for while off are dropped. On: the
    /// output comes back where the music has got to.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    /// Plays a section of a track with the layers of `layerMask`: at once when no music plays,
    /// else from the next bar.
    void PlayMusic(const MusicTrack& track, int section, std::uint32_t layerMask);
    /// Switches music layers at the next bar.
    void SetMusicLayers(std::uint32_t layerMask);
    /// Fades the music out over `seconds` and stops it.
    void StopMusic(float seconds);

    // --- audio thread ---------------------------------------------------------------------------
    /// Mixes `frames` interleaved stereo frames into `out` (overwritten).
    void Render(float* out, int frames);

    // --- any thread: figures for tests and benchmarks --------------------------------------------
    /// Voices sounding after the last Render.
    int ActiveVoices() const { return _activeVoices.load(std::memory_order_relaxed); }
    /// Commands dropped because the queue was full.
    std::uint64_t DroppedCommands() const { return _dropped.load(std::memory_order_relaxed); }
    /// Frames mixed since the start.
    std::uint64_t FramesRendered() const { return _framesRendered.load(std::memory_order_relaxed); }
    /// The music's position after the last Render (bar, step, layer mask; -1 bar when silent).
    int MusicBar() const { return _musicBar.load(std::memory_order_relaxed); }
    std::uint32_t MusicLayers() const { return _musicLayers.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const float* samples = nullptr;
        std::uint32_t length = 0;
        double position = 0.0;
        float rate = 1.0f;
        GainRamp gain;
        float left = 0.0f, right = 0.0f; // equal-power pan gains
        bool active = false;
        bool loop = false;
        bool stopAtSilence = false;
        AudioBus bus = AudioBus::Effects;
        int layer = -1;          // music layer, -1 for effects
        std::uint32_t id = 0;
        std::uint64_t startedAt = 0;
    };
    /// One request of the game thread: each names only the fields it sets, the rest keep these
    /// defaults.
    struct Command {
        enum class Kind : std::uint8_t { Play, Stop, BusGain, Enabled, MusicPlay, MusicLayers, MusicStop };
        Kind kind = Kind::Play;
        AudioBus bus = AudioBus::Effects;
        bool flag = false;
        std::uint32_t id = 0;
        const SoundBuffer* sound = nullptr;
        const MusicTrack* track = nullptr;
        int section = 0;
        std::uint32_t mask = 0;
        float gain = 1.0f, pan = 0.0f, pitch = 1.0f, seconds = 0.0f;
    };

    void Queue(const Command& command);
    void Apply(const Command& command);
    Voice* FindVoice(std::uint32_t id);
    Voice& FreeVoice(int first, int count);
    void StartVoice(Voice& voice, const float* samples, std::size_t length, std::uint32_t id, AudioBus bus,
                    float gain, float pan, float pitch, bool loop, int fadeFrames, int layer);
    void MixBlock(int frames);
    void MixVoice(Voice& voice, float* out, int frames, float layerStart, float layerEnd);

    // game thread
    SpscQueue<Command, 1024> _commands;
    std::uint32_t _nextId = 1;
    bool _enabled = true;

    // audio thread
    std::array<Voice, kEffectVoices + kMusicVoices> _voices{};
    std::array<GainRamp, 2> _busGain{};
    GainRamp _master;
    bool _silent = false;            // master switch off and its fall done
    MusicSequencer _music;
    Limiter _limiter;
    std::uint64_t _clock = 0;        // frames mixed, for voice ages
    std::array<float, 2 * kBlockFrames> _effectsMix{};
    std::array<float, 2 * kBlockFrames> _musicMix{};

    std::atomic<int> _activeVoices{0};
    std::atomic<std::uint64_t> _dropped{0};
    std::atomic<std::uint64_t> _framesRendered{0};
    std::atomic<int> _musicBar{-1};
    std::atomic<std::uint32_t> _musicLayers{0};
};

} // namespace encore
