// The desktop and phone output: SDL's audio device in 32-bit float stereo at 48 kHz (SDL
// converts when the hardware differs), with the mixer called from SDL's audio thread. It keeps
// timing figures of the callbacks so a run can show whether the device was ever starved.
#pragma once

#include "engine/audio/AudioOutput.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace encore {

/// Figures of the device's callbacks since Open.
struct AudioDeviceStats {
    std::uint64_t callbacks = 0;
    std::uint64_t frames = 0;
    double longestMixMs = 0.0;     ///< longest time spent mixing one buffer
    double longestGapMs = 0.0;     ///< longest time between the starts of two callbacks
    std::uint64_t lateBuffers = 0; ///< buffers whose mixing took longer than they last (underruns)
    double bufferMs = 0.0;         ///< duration of one buffer
};

class AudioDeviceOutput : public AudioOutput {
public:
    /// `bufferFrames` frames per callback (512 is 10.7 ms).
    explicit AudioDeviceOutput(int bufferFrames = 512);
    ~AudioDeviceOutput() override;

    bool Open(Mixer& mixer, std::string& error) override;
    void Close() override;
    void SetPaused(bool paused) override;
    std::string Describe() const override;

    AudioDeviceStats Stats() const;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Pull(float* out, int frames);

    int _bufferFrames;
    std::uint32_t _device = 0;
    bool _ownsSubsystem = false;
    Mixer* _mixer = nullptr;
    std::string _driver;
    int _obtainedFrames = 0;
    int _obtainedRate = 0;

    std::atomic<std::uint64_t> _callbacks{0};
    std::atomic<std::uint64_t> _frames{0};
    std::atomic<std::uint64_t> _longestMixNs{0};
    std::atomic<std::uint64_t> _longestGapNs{0};
    std::atomic<std::uint64_t> _lateBuffers{0};
    std::uint64_t _lastStartNs = 0; // audio thread only
};

} // namespace encore
