// A stage speaker: once activated it pulses its model to 1.2 times its scale and back and emits
// musical notes, every 0.7 seconds, until the level ends.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

class DataRegistry;
class Node;
class ParticleSystem;

class StageSpeaker final : public Component {
public:
    /// Scale factor at the top of a pulse.
    static constexpr float kPulseScale = 1.2f;
    /// Seconds out to the top of a pulse (the way back takes as long) and the rest after it.
    static constexpr float kPulseDuration = 0.1f;
    static constexpr float kPulseRest = 0.5f;

    /// Starts an endless pulse from the model's scale now; a second call adds a second loop.
    void Activate();

    std::string_view TypeName() const override { return "StageSpeaker"; }
    static void Register(DataRegistry& registry);

private:
    Ref<Node> _model;
    Ref<ParticleSystem> _musicalNoteEffect;
};

} // namespace encore
