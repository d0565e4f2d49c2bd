// The headless output: after each game frame it mixes exactly that frame's share of the mix
// rate (800 frames for 1/60 s at 48 kHz, fractions carried over) into memory, on the game
// thread, so a run's audio is the same on every machine. The recording is written as a WAV file.
#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace encore {

class OfflineAudioOutput : public AudioOutput {
public:
    bool Open(Mixer& mixer, std::string& error) override;
    void Close() override;
    /// While paused the recording gets silence and the mixer stands still.
    void SetPaused(bool paused) override { _paused = paused; }
    void AfterFrame(double seconds) override;
    std::string Describe() const override;

    /// Mixes `frames` at once (tests drive the mixer without a game loop).
    void RenderFrames(int frames);
    /// Interleaved stereo samples mixed so far.
    const std::vector<float>& Recording() const { return _recording; }
    /// Frames recorded so far.
    std::size_t Frames() const { return _recording.size() / 2; }

private:
    Mixer* _mixer = nullptr;
    bool _paused = false;
    double _carry = 0.0; ///< fraction of a frame owed from earlier game frames
    std::vector<float> _recording;
};

} // namespace encore
