// A state behaviour of an animation state machine: each time its state is entered it sets an
// integer parameter to a random value in [0, count), so a crowd picks different variations.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"

#include <string>

namespace encore {

class RandomIntBehaviour final : public StateMachineBehaviour {
public:
    RandomIntBehaviour(int animCount, std::string paramName)
        : _animCount(animCount), _paramName(std::move(paramName)) {}

    void OnStateEnter(Animator& animator, int layer) override;

private:
    int _animCount;         ///< number of variations
    std::string _paramName; ///< integer parameter set on entry
};

} // namespace encore
