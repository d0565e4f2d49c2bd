// The character's particle effects: the speedy wind-line trail, the popularity gain, lose and
// phase-up bursts and the mud splash. The character core asks for them.
#pragma once

#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

class DataRegistry;
class ParticleSystem;

class CharacterEffectRenderer final : public Component {
public:
    /// Seconds between PlayPopularityPhaseUp and the burst (the phase model swaps as late).
    static constexpr float kPhaseUpDelay = 0.35f;

    /// Plays (on) or stops (off) the wind-line trail, only when its state differs.
    void SetSpeedyWindlinesEnabled(bool on);
    void PlayPopularityGain();
    void PlayPopularityLose();
    /// Plays the phase-up burst 0.35 s from now.
    void PlayPopularityPhaseUp();
    void PlayMuddyEffect();

    std::string_view TypeName() const override { return "CharacterEffectRenderer"; }
    static void Register(DataRegistry& registry);

private:
    Ref<ParticleSystem> _speedyWindlinesTrail;
    Ref<ParticleSystem> _popularityGainEffect;
    Ref<ParticleSystem> _popularityLoseEffect;
    Ref<ParticleSystem> _popularityPhaseUpEffect;
    Ref<ParticleSystem> _muddyEffect;
};

} // namespace encore
