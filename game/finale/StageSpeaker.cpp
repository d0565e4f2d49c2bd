/*
 * Builds one endless tween sequence in which each round plays the note particles, scales the model
 * up and back, and rests.
 */
#include "game/finale/StageSpeaker.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"

namespace encore {

void StageSpeaker::Register(DataRegistry& r) {
    r.Component<StageSpeaker>("StageSpeaker")
        .Field("_model", &StageSpeaker::_model)
        .Field("_musicalNoteEffect", &StageSpeaker::_musicalNoteEffect);
}

void StageSpeaker::Activate() {
    Node* model = _model.Get();
    if (!model) return;
    // Read once, before the first pulse: a model at scale 2 peaks at 2.4 in every round of this
    // loop.
    const Vec3 peak = model->LocalScale() * kPulseScale;
    Ref<ParticleSystem> notes = _musicalNoteEffect;
    NewSequence()
        .InsertCallback(0.0f, [notes] {
            // The reference is looked up again in each round, so the pulse goes on without notes
            // once the effect is gone.
            if (ParticleSystem* p = notes.Get()) p->Play();
        })
        .Append(TweenScale(*model, peak, kPulseDuration).SetEase(Ease::InCubic).SetLoops(2, LoopType::Yoyo))
        .AppendInterval(kPulseRest)
        .SetLoops(-1, LoopType::Restart)
        .SetTarget(*this);
}

} // namespace encore
