// A state behaviour of an animation state machine: each time its state is entered it sets an
// integer parameter to a random value in [0, count), so a crowd picks different variations.
// Written in a controller's state as {"type": "RandomIntBehaviour", "_animCount": 3,
// "_paramName": "CheerIndex"}.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

#include <string>

namespace encore {

class DataRegistry;

class RandomIntBehaviour final : public StateMachineBehaviour {
public:
    RandomIntBehaviour() = default;
    RandomIntBehaviour(int animCount, std::string paramName)
        : _animCount(animCount), _paramName(std::move(paramName)) {}

    void OnStateEnter(Animator& animator, int layer) override;
    /// `_paramName` must name an integer parameter of the controller.
    std::vector<std::pair<std::string, std::string>> Check(const AnimatorController& controller) const override;

    /// Registers the behaviour type and its fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    int _animCount = 1;     ///< number of variations
    std::string _paramName; ///< integer parameter set on entry
};

} // namespace encore
