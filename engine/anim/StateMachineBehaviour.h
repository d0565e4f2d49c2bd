// A listener attached to one state of an Animator's layer: told when the state is entered
// and left. Owned by the Animator it is added to.
#pragma once

namespace encore {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// The state became current on `layer` (also for the default state, on the first update).
    virtual void OnStateEnter(Animator& animator, int layer) { (void)animator, (void)layer; }
    /// The state stopped being current on `layer`.
    virtual void OnStateExit(Animator& animator, int layer) { (void)animator, (void)layer; }
};

} // namespace encore
