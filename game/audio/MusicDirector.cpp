/*
 * Drives the music from game events through a small state machine. Each handled event sets the
 * mode and starts, relayers or stops a track, while phase changes only adjust the layers of a run
 * or finale. The phase comes from an installed reader shared by the whole process, and
 * LayersForPhase turns it into a bit mask for the audio service.
 */
#include "game/audio/MusicDirector.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/DataRegistry.h"
#include "engine/scene/Runtime.h"
#include "game/core/InGameEvents.h"

#include <algorithm>

namespace encore {
namespace {

MusicDirector::PhaseReader g_phaseReader = nullptr;

// Phases run from Unknown (0) to Rockstar (4).
constexpr int kMusicTopPhase = 4;

AudioSystem* DirectorAudio() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindService<AudioSystem>() : nullptr;
}

// Clamped, so a reader's out-of-range value cannot select a layer beyond the top phase.
int CurrentPhase() { return g_phaseReader ? std::clamp(g_phaseReader(), 0, kMusicTopPhase) : 0; }

} // namespace

void MusicDirector::SetPhaseReader(PhaseReader reader) { g_phaseReader = reader; }

std::uint32_t MusicDirector::LayersForPhase(int phase) {
    const int layers = std::clamp(phase, 0, kMusicTopPhase) + 1;
    // Sets the lowest bits, one per layer: phase 0 gives 1, phase 2 gives three layers and the
    // mask 7, phase 4 gives 31.
    return (1u << layers) - 1u;
}

void MusicDirector::Register(DataRegistry& registry) { registry.Component<MusicDirector>("MusicDirector"); }

void MusicDirector::OnCreate() {
    SingletonComponent::OnCreate();
    if (IsDestroyed()) return;
    InGameEvents::Subscribe(this);
}

void MusicDirector::OnDestroy() {
    InGameEvents::Dispose(this);
    SingletonComponent::OnDestroy();
}

void MusicDirector::PlayRun(std::string_view section) {
    // Reads the phase at the start of a section, so the layers fit even if no phase change
    // follows.
    if (AudioSystem* audio = DirectorAudio()) audio->PlayMusic(kRunTrack, section, LayersForPhase(CurrentPhase()));
}

void MusicDirector::OnTriggerEvent(GameEventType eventType) {
    AudioSystem* audio = DirectorAudio();
    // With no audio service the event is dropped whole, and the mode does not change either.
    if (!audio) return;
    switch (eventType) {
    case GameEventType::StageLoaded:
        _mode = Mode::Home;
        // All bits set: the home track plays with every layer, whatever the phase.
        audio->PlayMusic(kHomeTrack, "loop", ~0u);
        break;
    case GameEventType::LevelStart:
        _mode = Mode::Run;
        PlayRun("run");
        break;
    case GameEventType::PopularityPhaseChanged:
        // The mode check keeps a phase change, such as one at the home screen, from cutting the
        // home track down to the run's layers.
        if (_mode == Mode::Run || _mode == Mode::Finale) audio->SetMusicLayers(LayersForPhase(CurrentPhase()));
        break;
    case GameEventType::PlayerReachGoal:
        _mode = Mode::Finale;
        PlayRun("finale");
        break;
    case GameEventType::PlayerDeath:
        _mode = Mode::Silent;
        audio->StopMusic(1.5f);
        break;
    case GameEventType::RestartMainScene:
        _mode = Mode::Silent;
        audio->StopMusic(0.3f);
        break;
    default: break;
    }
}

} // namespace encore
