// A spark cannon on the stage: fires confetti and sparks when the show starts.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

class DataRegistry;
class ParticleSystem;

class StageSparkCannon final : public Component {
public:
    void PlayConfetti();
    void PlaySpark();

    std::string_view TypeName() const override { return "StageSparkCannon"; }
    static void Register(DataRegistry& registry);

private:
    Ref<ParticleSystem> _confettiEffect;
    Ref<ParticleSystem> _sparkEffect;
};

} // namespace encore
