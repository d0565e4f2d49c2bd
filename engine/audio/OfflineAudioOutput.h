// The headless output: after each game frame it mixes exactly that frame's share of the mix
// rate (800 frames for 1/60 s at 48 kHz, fractions carried over) on the game thread, so a run's
// audio is the same on every machine. The mix is kept in memory (tests read it), or streamed
// into a WAV file as it is made (StreamTo: `sim --audio-out` of any length).
#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace encore {

class OfflineAudioOutput : public AudioOutput {
public:
    bool Open(Mixer& mixer, std::string& error) override;
    void Close() override;
    /// While paused the mix gets silence and the mixer stands still.
    void SetPaused(bool paused) override { _paused = paused; }
    void AfterFrame(double seconds) override;
    std::string Describe() const override;

    /// From now on the mix goes to a WAV file at `path` instead of memory; false with `error`
    /// set when the file cannot be started.
    bool StreamTo(const std::filesystem::path& path, std::string& error);
    /// Completes the streamed file; false with `error` set on a fault or when nothing streams.
    bool FinishStream(std::string& error);

    /// Mixes `frames` at once (tests drive the mixer without a game loop).
    void RenderFrames(int frames);
    /// Interleaved stereo samples kept in memory (empty while streaming).
    const std::vector<float>& Recording() const { return _recording; }
    /// Frames mixed so far.
    std::uint64_t Frames() const { return _frames; }

private:
    Mixer* _mixer = nullptr;
    bool _paused = false;
    double _carry = 0.0; ///< fraction of a frame owed from earlier game frames
    std::uint64_t _frames = 0;
    std::vector<float> _recording;
    WavFile _stream;
    std::vector<float> _block; ///< one game frame's mix on its way to the stream
};

} // namespace encore
