/*
 * Forwards each sound request to the audio service of the current runtime, looked up anew on every
 * call so that no pointer outlives its runtime.
 */
#include "game/audio/GameSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cmath>

namespace encore {
namespace {

AudioSystem* LiveAudio() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindService<AudioSystem>() : nullptr;
}

} // namespace

void GameSounds::Play(SoundEffect effect, float pitch) {
    if (AudioSystem* audio = LiveAudio()) audio->Play(SoundEffectName(effect), {.pitch = pitch});
}

void GameSounds::SetSoundsEnabled(bool enabled) {
    if (AudioSystem* audio = LiveAudio()) audio->SetEnabled(enabled);
}

bool GameSounds::SoundsEnabled() {
    AudioSystem* audio = LiveAudio();
    // Reads false when there is no audio service, whatever was set before.
    return audio && audio->Enabled();
}

void GameSounds::SetPaused(bool paused) {
    if (AudioSystem* audio = LiveAudio()) audio->SetPaused(paused);
}

// Two semitones per index: 0 gives 1, 3 gives about 1.41 and 6 gives 2. Indexes outside 0 to 11
// are clamped.
float GameSounds::BonusPanelPitch(int index) { return std::exp2(static_cast<float>(std::clamp(index, 0, 11)) * 2.0f / 12.0f); }

} // namespace encore
