/*
 * Starts and stops the character's particle systems on request. Each effect is a reference filled
 * from data, and one that is empty is silently skipped. Bursts play at once except the phase-up
 * one, which waits; the wind-line trail is the only effect that is also switched off here.
 */
#include "game/character/CharacterEffectRenderer.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ComponentExtensions.h"

namespace encore {

namespace {
void PlayEffect(const Ref<ParticleSystem>& effect) {
    if (ParticleSystem* fx = effect.Get()) fx->Play();
}
} // namespace

void CharacterEffectRenderer::Register(DataRegistry& registry) {
    registry.Component<CharacterEffectRenderer>("CharacterEffectRenderer")
        .Field("_speedyWindlinesTrail", &CharacterEffectRenderer::_speedyWindlinesTrail)
        .Field("_popularityGainEffect", &CharacterEffectRenderer::_popularityGainEffect)
        .Field("_popularityLoseEffect", &CharacterEffectRenderer::_popularityLoseEffect)
        .Field("_popularityPhaseUpEffect", &CharacterEffectRenderer::_popularityPhaseUpEffect)
        .Field("_muddyEffect", &CharacterEffectRenderer::_muddyEffect);
}

void CharacterEffectRenderer::SetSpeedyWindlinesEnabled(bool on) {
    ParticleSystem* trail = _speedyWindlinesTrail.Get();
    // Callers may repeat the same value freely: a trail already in the wanted state is neither
    // restarted nor stopped again.
    if (!trail || trail->IsPlaying() == on) return;
    if (on) {
        trail->Play();
    } else {
        trail->Stop();
    }
}

void CharacterEffectRenderer::PlayPopularityGain() { PlayEffect(_popularityGainEffect); }
void CharacterEffectRenderer::PlayPopularityLose() { PlayEffect(_popularityLoseEffect); }
void CharacterEffectRenderer::PlayMuddyEffect() { PlayEffect(_muddyEffect); }

void CharacterEffectRenderer::PlayPopularityPhaseUp() {
    // The lambda captures a copy of the reference instead of this component, and PlayEffect tests
    // it again once the delay is over.
    Ref<ParticleSystem> effect = _popularityPhaseUpEffect;
    ComponentExtensions::ExecWithDelay(*this, kPhaseUpDelay, [effect] { PlayEffect(effect); });
}

} // namespace encore
