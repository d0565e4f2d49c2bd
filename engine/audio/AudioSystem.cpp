/*
 * Gates the game's sound requests on a running output and turns names into buffers and tracks for
 * the mixer. A track whose notes are not built yet waits in _pendingMusic until the end-of-frame
 * hook finds it ready. The mixer outlives each output, so its voices, queued commands and music
 * position carry over from one Start to the next.
 */
#include "engine/audio/AudioSystem.h"

namespace encore {

AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime), _mixer(std::make_unique<Mixer>()) {
    _frameHook = _runtime.AddHook(FramePhase::EndOfFrame, [this] {
        if (_pendingMusic.track && _library.IsBuilt(*_pendingMusic.track)) {
            if (_output) _mixer->PlayMusic(*_pendingMusic.track, _pendingMusic.section, _pendingMusic.layerMask);
            _pendingMusic = {};
        }
        // Runs after the check above, so an output that mixes here already includes music started
        // this frame.
        if (_output) _output->AfterFrame(static_cast<double>(_runtime.unscaledDeltaTime));
    });
}

AudioSystem::~AudioSystem() {
    Shutdown();
    _runtime.RemoveHook(_frameHook);
}

void AudioSystem::Load(const AssetFolders& folders, DataErrors& errors, SoundLibrary::Synthesis synthesis) {
    if (_loaded) return;
    // Set before loading, so a load that reported faults is not repeated either.
    _loaded = true;
    _library.Load(folders, errors, synthesis);
}

bool AudioSystem::Start(std::unique_ptr<AudioOutput> output, std::string& error) {
    // The old output closes first, even when the new one then fails, so two outputs never pull
    // from one mixer.
    Shutdown();
    if (!output) {
        error = "no audio output";
        return false;
    }
    if (!output->Open(*_mixer, error)) return false;
    _output = std::move(output);
    _output->SetPaused(_paused);
    return true;
}

void AudioSystem::Shutdown() {
    if (!_output) return;
    _output->Close();
    _output.reset();
}

VoiceHandle AudioSystem::Play(std::string_view sound, const PlayParams& params) {
    if (!_output || !_enabled) return {};
    const SoundBuffer* buffer = _library.FindSound(sound);
    return buffer ? _mixer->Play(*buffer, params) : VoiceHandle{};
}

void AudioSystem::Stop(VoiceHandle voice, float fadeSeconds) {
    if (_output) _mixer->Stop(voice, fadeSeconds);
}

void AudioSystem::SetEnabled(bool enabled) {
    _enabled = enabled;
    // Sent even with no output: the command waits in the queue for the next Render.
    _mixer->SetEnabled(enabled);
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    if (_output) _output->SetPaused(paused);
}

bool AudioSystem::PlayMusic(std::string_view track, std::string_view section, std::uint32_t layerMask) {
    const MusicTrack* music = _library.FindTrackUnbuilt(track);
    const int index = music ? music->FindSection(section) : -1;
    if (index < 0) return false;
    _pendingMusic = {};
    if (!_library.IsBuilt(*music)) _pendingMusic = {music, index, layerMask};
    else if (_output) _mixer->PlayMusic(*music, index, layerMask);
    return true;
}

void AudioSystem::SetMusicLayers(std::uint32_t layerMask) {
    if (_pendingMusic.track) _pendingMusic.layerMask = layerMask;
    if (_output) _mixer->SetMusicLayers(layerMask);
}

void AudioSystem::StopMusic(float seconds) {
    // Without this, a track still being built would start after the stop.
    _pendingMusic = {};
    if (_output) _mixer->StopMusic(seconds);
}

} // namespace encore
