#include "game/finale/RandomIntBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Random.h"

namespace encore {

void RandomIntBehaviour::OnStateEnter(Animator& animator, int) {
    if (_animCount <= 0) return; // an empty range has no value to draw
    animator.SetInteger(_paramName, Random::Range(0, _animCount));
}

} // namespace encore
