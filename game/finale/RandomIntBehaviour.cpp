/*
 * Draws a variation number on state entry and hands it to the animator, with two checks in
 * support. Field validation reports a count below 1, and Check reports a parameter the controller
 * lacks.
 */
#include "game/finale/RandomIntBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/data/DataRegistry.h"
#include "engine/scene/Random.h"

namespace encore {

void RandomIntBehaviour::Register(DataRegistry& r) {
    r.Derived<StateMachineBehaviour, RandomIntBehaviour>("RandomIntBehaviour")
        .Field("_animCount", &RandomIntBehaviour::_animCount)
        .Field("_paramName", &RandomIntBehaviour::_paramName)
        .Validate([](const RandomIntBehaviour& b, Validation& v) {
            if (b._animCount < 1) v.Error("_animCount", "must be at least 1 (the number of variations to draw from)");
        });
}

void RandomIntBehaviour::OnStateEnter(Animator& animator, int) {
    if (_animCount <= 0) return; // an empty range has no value to draw
    // The upper bound is exclusive: a count of 3 yields 0, 1 or 2, and the default of 1 yields 0.
    animator.SetInteger(_paramName, Random::Range(0, _animCount));
}

std::vector<std::pair<std::string, std::string>> RandomIntBehaviour::Check(const AnimatorController& controller) const {
    for (const AnimatorParameter& p : controller.parameters) {
        // Name and type must both match, so a float parameter of that name still ends in the error
        // below.
        if (p.name == _paramName && p.type == AnimatorParameterType::Int) return {};
    }
    return {{"_paramName", "the controller has no integer parameter '" + _paramName + "'"}};
}

} // namespace encore
