// The audio layer as a runtime service: the sounds built from the assets, the mixer and the
// output it plays into (a device, or the offline recorder of headless runs). Game code plays
// effects and drives the music through it; while no output runs, every request is ignored,
// so commands that make no sound (a plain `sim`) cost nothing.
#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/scene/Runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace encore {

class AudioSystem : public Service {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    /// Reads every sound file of the folders and synthesizes them now or on a worker thread
    /// (once; later calls add nothing); faults appended.
    void Load(const AssetFolders& folders, DataErrors& errors, SoundLibrary::Synthesis synthesis = SoundLibrary::Synthesis::Now);
    SoundLibrary& Library() { return _library; }

    /// Starts mixing into `output`, replacing the one before; false with `error` set when it
    /// cannot start (nothing plays then).
    bool Start(std::unique_ptr<AudioOutput> output, std::string& error);
    /// Stops the output (no mixing afterwards).
    void Shutdown();
    AudioOutput* Output() { return _output.get(); }
    Mixer& GetMixer() { return *_mixer; }

    /// Plays the named effect; an empty handle when not running, switched off or unknown.
    VoiceHandle Play(std::string_view sound, const PlayParams& params = {});
    void Stop(VoiceHandle voice, float fadeSeconds = 0.0f);

    /// The sound switch (see Mixer::SetEnabled); kept across Start.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }
    /// The application went to the background (true) or came back.
    void SetPaused(bool paused);

    /// Plays a section of a track with the layers of `layerMask` (see Mixer::PlayMusic);
    /// false when the track or section is unknown. A track whose notes are still being
    /// synthesized starts at the end of the first frame they are ready in: the frame never waits.
    bool PlayMusic(std::string_view track, std::string_view section, std::uint32_t layerMask);
    void SetMusicLayers(std::uint32_t layerMask);
    void StopMusic(float seconds);

private:
    Runtime& _runtime;
    SoundLibrary _library;
    bool _loaded = false;
    std::unique_ptr<Mixer> _mixer;
    std::unique_ptr<AudioOutput> _output;
    bool _enabled = true;
    bool _paused = false;
    int _frameHook = 0;
    /// Music asked for before its notes were built.
    struct PendingMusic {
        const MusicTrack* track = nullptr;
        int section = 0;
        std::uint32_t layerMask = 0;
    };
    PendingMusic _pendingMusic;
};

} // namespace encore
