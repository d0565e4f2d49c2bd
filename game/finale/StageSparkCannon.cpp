/*
 * Plays either of two particle effects on request. Each call looks its reference up again, so an
 * effect that is not there is skipped and the call does nothing.
 */
#include "game/finale/StageSparkCannon.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace encore {

void StageSparkCannon::Register(DataRegistry& r) {
    r.Component<StageSparkCannon>("StageSparkCannon")
        .Field("_confettiEffect", &StageSparkCannon::_confettiEffect)
        .Field("_sparkEffect", &StageSparkCannon::_sparkEffect);
}

void StageSparkCannon::PlayConfetti() {
    if (ParticleSystem* p = _confettiEffect.Get()) p->Play();
}

void StageSparkCannon::PlaySpark() {
    if (ParticleSystem* p = _sparkEffect.Get()) p->Play();
}

} // namespace encore
