/*
 * Sets a trigger at once and queues its reset as a next-frame action on the host; the name
 * overload only hashes and forwards.
 */
#include "game/core/AnimatorExtension.h"

#include "engine/anim/Animator.h"
#include "game/core/ComponentExtensions.h"

namespace encore {

void AnimatorExtension::SetTriggerOneFrame(Animator& animator, Component& host, std::string_view trigger) {
    SetTriggerOneFrame(animator, host, Animator::StringToHash(trigger));
}

void AnimatorExtension::SetTriggerOneFrame(Animator& animator, Component& host, int triggerId) {
    animator.SetTrigger(triggerId);
    // The animator may be destroyed before the action runs, so it is held as a Ref and looked up
    // again then.
    ComponentExtensions::ExecNextFrame(host, [target = Ref<Animator>(&animator), triggerId] {
        if (Animator* a = target.Get()) a->ResetTrigger(triggerId);
    });
}

} // namespace encore
