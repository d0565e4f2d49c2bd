// A listener attached to one state of an Animator's layer: told when the state is entered
// and left. Owned by the Animator it is added to; a controller's behaviours (written in its data
// by registered type name) are copied for every Animator that runs the controller.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace encore {

class Animator;
struct AnimatorController;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// The state became current on `layer` (also for the default state, on the first update).
    virtual void OnStateEnter(Animator& animator, int layer) { (void)animator, (void)layer; }
    /// The state stopped being current on `layer`.
    virtual void OnStateExit(Animator& animator, int layer) { (void)animator, (void)layer; }
    /// Faults of the behaviour's fields against the controller that carries it (a parameter it
    /// names that the controller lacks, ...): pairs of field name and sentence; none by default.
    virtual std::vector<std::pair<std::string, std::string>> Check(const AnimatorController& controller) const {
        (void)controller;
        return {};
    }
};

} // namespace encore
