/*
 * Plays a Mixer's output through an SDL audio device and measures how well the callbacks keep up.
 * Open starts the device; from then on SDL calls Callback on its own thread, which passes the
 * buffer to Pull to be filled by the mixer. Pull also updates atomic counters that Stats reads
 * from other threads without a lock. The mixer is borrowed, so it must outlive the open device:
 * Close, or destruction, ends the callbacks before the pointer is dropped.
 */
#include "engine/audio/AudioDeviceOutput.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

namespace encore {
namespace {

// A steady clock never runs backwards, so the unsigned differences taken from it cannot wrap below
// zero.
std::uint64_t AudioNowNs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// A failed exchange reloads `seen`, so the loop ends as soon as the slot holds a value at least as
// large.
void StoreMax(std::atomic<std::uint64_t>& slot, std::uint64_t value) {
    std::uint64_t seen = slot.load(std::memory_order_relaxed);
    while (value > seen && !slot.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

} // namespace

AudioDeviceOutput::AudioDeviceOutput(int bufferFrames) : _bufferFrames(bufferFrames) {}

AudioDeviceOutput::~AudioDeviceOutput() { Close(); }

bool AudioDeviceOutput::Open(Mixer& mixer, std::string& error) {
    Close();
    // Only a subsystem started here is marked as owned, so Close leaves alone one that was already
    // running.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio: ") + SDL_GetError();
            return false;
        }
        _ownsSubsystem = true;
    }
    _mixer = &mixer;
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = static_cast<Uint16>(_bufferFrames);
    wanted.callback = &AudioDeviceOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No ALLOW flags: SDL converts to whatever the hardware wants, the mix stays 48 kHz float.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        _mixer = nullptr;
        // The subsystem stays up until the process ends: quitting it now waits for the driver's
        // device watcher, a tenth of a second of the boot on a machine without sound.
        _ownsSubsystem = false;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "?";
    _obtainedFrames = obtained.samples;
    _obtainedRate = obtained.freq;
    // SDL opens devices paused, so callbacks begin only here, with the mixer pointer already set.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioDeviceOutput::Close() {
    if (_device != 0) {
        // Closing waits for a callback in progress: no Render runs after this.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
    _mixer = nullptr;
}

void AudioDeviceOutput::SetPaused(bool paused) {
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
    // Zero means no previous callback, which keeps the paused time out of the longest gap.
    _lastStartNs = 0;
}

std::string AudioDeviceOutput::Describe() const {
    return "device '" + _driver + "' " + std::to_string(_obtainedRate) + " Hz, " + std::to_string(_obtainedFrames) + " frames";
}

// SDL counts bytes and the mixer counts frames, a frame being one float per channel.
void AudioDeviceOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioDeviceOutput*>(self)->Pull(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kAudioChannels));
}

void AudioDeviceOutput::Pull(float* out, int frames) {
    const std::uint64_t start = AudioNowNs();
    if (_lastStartNs != 0) StoreMax(_longestGapNs, start - _lastStartNs);
    _lastStartNs = start;
    if (_mixer) {
        _mixer->Render(out, frames);
    } else {
        std::memset(out, 0, sizeof(float) * kAudioChannels * static_cast<std::size_t>(frames));
    }
    const std::uint64_t spent = AudioNowNs() - start;
    StoreMax(_longestMixNs, spent);
    // Late means mixing took longer than the buffer plays. At 48 kHz, 480 frames last 10 ms, so 11
    // ms of mixing counts and exactly 10 does not. Cross-multiplying keeps the test in integers.
    if (spent * kAudioSampleRate > static_cast<std::uint64_t>(frames) * 1000000000ULL) _lateBuffers.fetch_add(1, std::memory_order_relaxed);
    _callbacks.fetch_add(1, std::memory_order_relaxed);
    _frames.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

// Each counter is loaded separately, so a callback running meanwhile may show in some values and
// not in others.
AudioDeviceStats AudioDeviceOutput::Stats() const {
    AudioDeviceStats stats;
    stats.callbacks = _callbacks.load(std::memory_order_relaxed);
    stats.frames = _frames.load(std::memory_order_relaxed);
    stats.longestMixMs = static_cast<double>(_longestMixNs.load(std::memory_order_relaxed)) / 1e6;
    stats.longestGapMs = static_cast<double>(_longestGapNs.load(std::memory_order_relaxed)) / 1e6;
    stats.lateBuffers = _lateBuffers.load(std::memory_order_relaxed);
    stats.bufferMs = _obtainedFrames * 1000.0 / kAudioSampleRate;
    return stats;
}

} // namespace encore
