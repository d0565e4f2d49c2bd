/*
 * Starts the cheering animation after a random delay of up to one second.
 */
#include "game/finale/RandomFrameStageFanAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "game/core/ComponentExtensions.h"

namespace encore {

void RandomFrameStageFanAnimation::Register(DataRegistry& r) {
    r.Component<RandomFrameStageFanAnimation>("RandomFrameStageFanAnimation");
}

void RandomFrameStageFanAnimation::OnCreate() { _animator = GetNode().GetComponent<Animator>(); }

void RandomFrameStageFanAnimation::OnStart() {
    // Each instance draws its own delay, so fans created together fall out of step instead of
    // cheering in unison.
    ComponentExtensions::ExecWithDelay(*this, Random::Range(0.0f, 1.0f), [this] {
        if (Animator* animator = _animator.Get()) animator->Play("Cheering", 0);
    });
}

} // namespace encore
