// A trigger that lives for one frame: set on an animator now and reset on the next frame by a
// routine of the host component, so a trigger the state machine did not consume at once is
// discarded instead of firing later.
#pragma once

#include <string_view>

namespace encore {

class Animator;
class Component;

struct AnimatorExtension {
    /// Sets the trigger now; next frame resets it if the animator still exists. The reset
    /// belongs to `host` and is dropped with it.
    static void SetTriggerOneFrame(Animator& animator, Component& host, std::string_view trigger);
    /// The same by parameter id (Animator::StringToHash).
    static void SetTriggerOneFrame(Animator& animator, Component& host, int triggerId);
};

} // namespace encore
