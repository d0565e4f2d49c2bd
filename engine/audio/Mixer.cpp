/*
 * Mixes effects and sequenced music into interleaved stereo floats, with the game thread reaching
 * the audio thread through a command queue. Public calls such as Play queue a Command; Render
 * drains the queue through Apply, then cuts the request into blocks that never run past a music
 * step. For each block MixBlock adds the voices into an effects and a music buffer, and Render
 * scales these by their bus gains, sums them, limits the sum and applies the master switch. Gains
 * are read before and after each block and interpolated across it.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace encore {
namespace {

// The master switch falls to silence over 5 ms and rises back over 5 ms.
constexpr int kSwitchFrames = kAudioSampleRate / 200;
// Notes of a track that gave way to another fade over 150 ms.
constexpr int kTrackChangeFadeFrames = kAudioSampleRate * 3 / 20;

// Equal-power pan gains: a gain of one in the centre, exact at the sides.
void PanGains(float pan, float& left, float& right) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    if (p <= -1.0f || p >= 1.0f) {
        left = p < 0.0f ? std::numbers::sqrt2_v<float> : 0.0f;
        right = p < 0.0f ? 0.0f : std::numbers::sqrt2_v<float>;
        return;
    }
    // Maps pan -1 to 1 onto an angle from 0 to a quarter turn. In the centre cosine and sine are
    // both 0.7071, and times 1.4142 that gives 1 on each side; the squares of the two gains add up
    // to 2 at each pan.
    const float angle = (p + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    left = std::cos(angle) * std::numbers::sqrt2_v<float>;
    right = std::sin(angle) * std::numbers::sqrt2_v<float>;
}

// Zero, negative and NaN seconds give 0 frames, which GainRamp::To takes as a jump. The cap of 600
// s gives 28,800,000 frames, well inside an int.
int SecondsToFrames(float seconds) {
    return seconds > 0.0f ? static_cast<int>(std::lround(std::min(seconds, 600.0f) * kAudioSampleRate)) : 0;
}

} // namespace

Mixer::Mixer() {
    // Levels that leave the limiter resting in an ordinary run (about -17 dB RMS).
    _busGain[static_cast<std::size_t>(AudioBus::Music)].Set(0.4f);
    _busGain[static_cast<std::size_t>(AudioBus::Effects)].Set(0.55f);
}

void Mixer::Queue(const Command& command) {
    if (!_commands.Push(command)) _dropped.fetch_add(1, std::memory_order_relaxed);
}

VoiceHandle Mixer::Play(const SoundBuffer& sound, const PlayParams& params) {
    if (!_enabled || sound.samples.empty()) return {};
    const std::uint32_t id = _nextId++;
    // After 4294967295 the counter wraps to 0, which VoiceHandle::Valid treats as no voice, so it
    // moves on to 1.
    if (_nextId == 0) _nextId = 1;
    Queue({.kind = Command::Kind::Play, .bus = params.bus, .flag = params.loop, .id = id, .sound = &sound,
           .gain = params.gain, .pan = params.pan, .pitch = params.pitch, .seconds = params.fadeInSeconds});
    return {id};
}

void Mixer::Stop(VoiceHandle voice, float fadeSeconds) {
    if (voice.Valid()) Queue({.kind = Command::Kind::Stop, .id = voice.id, .seconds = fadeSeconds});
}

void Mixer::SetBusGain(AudioBus bus, float gain, float seconds) {
    Queue({.kind = Command::Kind::BusGain, .bus = bus, .gain = gain, .seconds = seconds});
}

void Mixer::SetEnabled(bool enabled) {
    _enabled = enabled;
    Queue({.kind = Command::Kind::Enabled, .flag = enabled});
}

void Mixer::PlayMusic(const MusicTrack& track, int section, std::uint32_t layerMask) {
    Queue({.kind = Command::Kind::MusicPlay, .track = &track, .section = section, .mask = layerMask});
}

void Mixer::SetMusicLayers(std::uint32_t layerMask) { Queue({.kind = Command::Kind::MusicLayers, .mask = layerMask}); }

void Mixer::StopMusic(float seconds) { Queue({.kind = Command::Kind::MusicStop, .seconds = seconds}); }

Mixer::Voice* Mixer::FindVoice(std::uint32_t id) {
    for (Voice& voice : _voices) {
        if (voice.active && voice.id == id) return &voice;
    }
    return nullptr;
}

Mixer::Voice& Mixer::FreeVoice(int first, int count) {
    // Effects search voices 0 to 63 and music notes 64 to 111, so neither can take the other's.
    // With no idle voice, the one with the smallest startedAt is returned while still active, and
    // StartVoice overwrites it.
    Voice* oldest = &_voices[static_cast<std::size_t>(first)];
    for (int i = first; i < first + count; ++i) {
        Voice& voice = _voices[static_cast<std::size_t>(i)];
        if (!voice.active) return voice;
        if (voice.startedAt < oldest->startedAt) oldest = &voice;
    }
    return *oldest;
}

void Mixer::StartVoice(Voice& voice, const float* samples, std::size_t length, std::uint32_t id, AudioBus bus, float gain,
                       float pan, float pitch, bool loop, int fadeFrames, int layer) {
    voice.samples = samples;
    voice.length = static_cast<std::uint32_t>(length);
    voice.position = 0.0;
    voice.rate = std::clamp(pitch, 0.05f, 8.0f);
    gain = std::clamp(gain, 0.0f, 8.0f);
    if (fadeFrames > 0) {
        // A reused voice still holds the gain of its last sound, so the ramp is first put to 0.
        voice.gain.Set(0.0f);
        voice.gain.To(gain, fadeFrames);
    } else {
        voice.gain.Set(gain);
    }
    PanGains(pan, voice.left, voice.right);
    voice.active = true;
    voice.loop = loop;
    voice.stopAtSilence = false;
    voice.bus = bus;
    voice.layer = layer;
    voice.id = id;
    voice.startedAt = _clock;
}

void Mixer::Apply(const Command& c) {
    switch (c.kind) {
    case Command::Kind::Play: {
        Voice& voice = FreeVoice(0, kEffectVoices);
        StartVoice(voice, c.sound->samples.data(), c.sound->samples.size(), c.id, c.bus, c.gain, c.pan, c.pitch, c.flag,
                   SecondsToFrames(c.seconds), -1);
        break;
    }
    case Command::Kind::Stop:
        if (Voice* voice = FindVoice(c.id)) {
            if (c.seconds <= 0.0f) {
                voice->active = false;
            } else {
                voice->gain.To(0.0f, SecondsToFrames(c.seconds));
                // Reaching zero gain does not free a voice by itself; this flag lets MixVoice end
                // it once the fade is done.
                voice->stopAtSilence = true;
            }
        }
        break;
    case Command::Kind::BusGain:
        _busGain[static_cast<std::size_t>(c.bus)].To(std::clamp(c.gain, 0.0f, 4.0f), SecondsToFrames(c.seconds));
        break;
    case Command::Kind::Enabled:
        // Ramps from wherever the master gain is now, so switching back during a fall turns round
        // without a jump.
        _master.To(c.flag ? 1.0f : 0.0f, kSwitchFrames);
        // Must be cleared here, or Render would go on writing zeros over the rising output.
        if (c.flag) _silent = false;
        break;
    case Command::Kind::MusicPlay: _music.Request(c.track, c.section, c.mask); break;
    case Command::Kind::MusicLayers: _music.RequestLayers(c.mask); break;
    // At least one frame, so the sequencer is not handed a fade of zero length.
    case Command::Kind::MusicStop: _music.Stop(std::max(SecondsToFrames(c.seconds), 1)); break;
    }
}

void Mixer::MixVoice(Voice& voice, float* out, int frames, float layerStart, float layerEnd) {
    // The voice's fade and its layer gain are multiplied at both ends of the block, and the
    // product runs in a straight line between them: 1.0 to 0.5 over 256 frames changes by about
    // -0.00195 a frame.
    const float g0 = voice.gain.value * layerStart;
    voice.gain.Advance(frames);
    const float g1 = voice.gain.value * layerEnd;
    const float dg = (g1 - g0) / static_cast<float>(frames);
    const float* samples = voice.samples;
    const std::uint32_t length = voice.length;
    double position = voice.position;
    int i = 0;
    if (voice.rate == 1.0f && position == std::floor(position)) {
        // Unpitched: whole-sample steps.
        auto index = static_cast<std::uint32_t>(position);
        for (; i < frames; ++i) {
            if (index >= length) {
                // Breaking out leaves i below frames, which the end of this method reads as the
                // sound being over. A 512-sample sound mixed in blocks of 256 fills two blocks and
                // is freed in the third, at i = 0.
                if (!voice.loop) break;
                index = 0;
            }
            const float s = samples[index++] * (g0 + dg * static_cast<float>(i));
            out[2 * i] += s * voice.left;
            out[2 * i + 1] += s * voice.right;
        }
        position = index;
    } else {
        const double rate = voice.rate;
        for (; i < frames; ++i) {
            if (position >= length) {
                if (!voice.loop) break;
                // Keeps the fraction across the loop point: with 100 samples, position 100.5
                // becomes 0.5.
                position -= length;
            }
            const auto index = static_cast<std::uint32_t>(position);
            const float frac = static_cast<float>(position - index);
            // The last sample has no right neighbour, so it blends towards the first sample in a
            // loop and towards silence otherwise.
            const float next = index + 1 < length ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
            const float s = (samples[index] + (next - samples[index]) * frac) * (g0 + dg * static_cast<float>(i));
            out[2 * i] += s * voice.left;
            out[2 * i + 1] += s * voice.right;
            position += rate;
        }
    }
    voice.position = position;
    if (i < frames || (voice.stopAtSilence && !voice.gain.Moving() && voice.gain.value == 0.0f)) voice.active = false;
}

void Mixer::MixBlock(int frames) {
    std::fill_n(_effectsMix.begin(), 2 * frames, 0.0f);
    std::fill_n(_musicMix.begin(), 2 * frames, 0.0f);
    std::array<float, MusicSequencer::kMaxLayers> layerStart{};
    std::array<float, MusicSequencer::kMaxLayers> layerEnd{};
    for (int l = 0; l < MusicSequencer::kMaxLayers; ++l) layerStart[static_cast<std::size_t>(l)] = _music.LayerGain(l).value;
    const bool trackChanged = _music.Advance(frames);
    for (int l = 0; l < MusicSequencer::kMaxLayers; ++l) layerEnd[static_cast<std::size_t>(l)] = _music.LayerGain(l).value;
    const bool musicStopped = _music.TakeStopped();
    for (Voice& voice : _voices) {
        if (!voice.active) continue;
        float* out = voice.bus == AudioBus::Music ? _musicMix.data() : _effectsMix.data();
        if (voice.layer >= 0) {
            const auto l = static_cast<std::size_t>(voice.layer);
            MixVoice(voice, out, frames, layerStart[l], layerEnd[l]);
            if (trackChanged) {
                // The notes of a track that gave way fade on their own.
                voice.gain.To(0.0f, kTrackChangeFadeFrames);
                voice.stopAtSilence = true;
                // Detached from its layer, the note is mixed with a layer gain of 1 from the next
                // block on. It still goes through the music bus, but the new track's layers no
                // longer reach it.
                voice.layer = -1;
            } else if (musicStopped || (!_music.LayerGain(voice.layer).Moving() && _music.LayerGain(voice.layer).value == 0.0f)) {
                // A layer that faded out takes its notes with it.
                voice.active = false;
            }
        } else {
            MixVoice(voice, out, frames, 1.0f, 1.0f);
        }
    }
    _clock += static_cast<std::uint64_t>(frames);
}

void Mixer::Render(float* out, int frames) {
    Command command;
    while (_commands.Pop(command)) Apply(command);

    int done = 0;
    while (done < frames) {
        // Checked before each block, so the notes of a step start exactly on the block's first
        // frame.
        if (_music.StepDue()) {
            _music.FireStep([this](const MusicEvent& event, int layer) {
                const SoundBuffer& note = _music.Track()->notes[event.note];
                Voice& voice = FreeVoice(kEffectVoices, kMusicVoices);
                // Play never hands out id 0, so no handle can stop a music note.
                StartVoice(voice, note.samples.data(), note.samples.size(), 0, AudioBus::Music, event.gain, event.pan, 1.0f,
                           false, 0, layer);
            });
        }
        // Ends the block at the next step: of 512 frames with a step 300 away, blocks of 256 and
        // 44 come first, then the step fires. The result must be at least 1, since it is divided
        // by below and moves the loop on.
        const int n = std::min({frames - done, kBlockFrames, _music.FramesToNextStep()});
        const float effectsStart = _busGain[1].value;
        const float musicStart = _busGain[0].value;
        const float masterStart = _master.value;
        MixBlock(n);
        _busGain[0].Advance(n);
        _busGain[1].Advance(n);
        _master.Advance(n);
        float* block = out + 2 * done;
        const float inv = 1.0f / static_cast<float>(n);
        const float dm = (_busGain[0].value - musicStart) * inv;
        const float de = (_busGain[1].value - effectsStart) * inv;
        for (int i = 0; i < n; ++i) {
            const float gm = musicStart + dm * static_cast<float>(i);
            const float ge = effectsStart + de * static_cast<float>(i);
            block[2 * i] = _musicMix[static_cast<std::size_t>(2 * i)] * gm + _effectsMix[static_cast<std::size_t>(2 * i)] * ge;
            block[2 * i + 1] = _musicMix[static_cast<std::size_t>(2 * i + 1)] * gm + _effectsMix[static_cast<std::size_t>(2 * i + 1)] * ge;
        }
        // The limiter works ahead of the master switch and also while silent, so its gain keeps
        // following the mix and is up to date when the output comes back.
        _limiter.Process(block, n);
        if (_silent) {
            // The mixing above still ran, so voices and music keep moving; only the result is
            // wiped.
            std::memset(block, 0, sizeof(float) * 2 * static_cast<std::size_t>(n));
        } else if (masterStart != 1.0f || _master.value != 1.0f) {
            const float dmaster = (_master.value - masterStart) * inv;
            for (int i = 0; i < n; ++i) {
                const float g = masterStart + dmaster * static_cast<float>(i);
                block[2 * i] *= g;
                block[2 * i + 1] *= g;
            }
            if (!_master.Moving() && _master.value == 0.0f) _silent = true;
        }
        done += n;
    }

    int active = 0;
    for (const Voice& voice : _voices) active += voice.active ? 1 : 0;
    // Relaxed stores: each figure is whole by itself, but a reader may see figures of two
    // different Renders together.
    _activeVoices.store(active, std::memory_order_relaxed);
    _framesRendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    _musicBar.store(_music.Playing() ? _music.Bar() : -1, std::memory_order_relaxed);
    _musicLayers.store(_music.Playing() ? _music.LayerMask() : 0, std::memory_order_relaxed);
}

} // namespace encore
