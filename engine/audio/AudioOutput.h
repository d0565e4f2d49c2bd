// Where the mix goes: a sound device that pulls frames on its own thread (AudioDeviceOutput), or
// the headless renderer that mixes a frame's worth after each game frame (OfflineAudioOutput).
// Kept small so each platform (desktop, phones, the browser's first-tap unlock) brings its own.
#pragma once

#include <string>

namespace encore {

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Starts pulling from `mixer` (which must outlive the output's Close); false with `error`
    /// set when the output cannot start.
    virtual bool Open(Mixer& mixer, std::string& error) = 0;
    /// Stops pulling; no Render runs after it returns.
    virtual void Close() = 0;
    /// Paused: the mixer is not advanced (the application went to the background).
    virtual void SetPaused(bool paused) = 0;
    /// Called once per game frame with its real duration (the offline output mixes here).
    virtual void AfterFrame(double seconds) { (void)seconds; }
    /// One line about the output for logs ("device 'pulse' 48000 Hz, 512 frames").
    virtual std::string Describe() const = 0;
};

} // namespace encore
