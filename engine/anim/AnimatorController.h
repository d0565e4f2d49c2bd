// An animation state machine defined as data (filled by code or read from a controller asset,
// see AnimatorControllerLibrary): named parameters, and layers of states joined by transitions
// on parameter conditions, with behaviours on states. Shared and immutable once built; every
// Animator keeps its own parameter values, current states and copies of the behaviours.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/data/Prototype.h"

#include <memory>
#include <string>
#include <vector>

namespace encore {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false; ///< for bools and triggers
};

/// If / IfNot test bools and triggers; Greater, Less test floats and ints; Equals, NotEqual ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from; ///< source state; empty: any state (checked before the state's own)
    std::string to;
    /// All must hold. Triggers they test are consumed (reset) when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// With hasExitTime: the source state's normalized time (1 = one clip length) from which
    /// the transition may be taken.
    float exitTime = 1.0f;
    /// Any-state transitions only: whether the transition may re-enter the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    /// Pose source while the state is current; may be empty. A state without a clip (or with
    /// a zero-length one) counts as one second long for its normalized time.
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f; ///< multiplies the state's time
    /// Told when the state is entered and left; each Animator runs its own copies.
    std::vector<Prototype<StateMachineBehaviour>> behaviours;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f; ///< blend weight of the layer's pose over the layers before it
    std::string defaultState;   ///< empty (or missing): the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; ///< checked in list order; the first that holds wins
};

/// One problem of a controller definition.
struct AnimatorControllerFault {
    std::string field;   ///< data path of the faulty value: "layers[0].transitions[1].to"
    std::string where;   ///< "controller 'Fan' layer 0 ('Base') transition 1"
    std::string message; ///< "target state 'Fly' does not exist"
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// Problems of the definition, one sentence each naming the layer, state or transition
    /// (empty when sound). An Animator runs an unsound controller without faulting: broken
    /// transitions are never taken.
    std::vector<std::string> Validate() const;
    /// The same problems with the data path of each (for load errors).
    std::vector<AnimatorControllerFault> Faults() const;
};

} // namespace encore
