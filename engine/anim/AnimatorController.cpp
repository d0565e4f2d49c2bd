/*
 * Checks a controller definition and lists what is wrong with it, changing nothing. Faults() walks
 * the parameters, then each layer with its states and transitions, and carries on after a fault,
 * so one call reports them together. On the way down it builds two strings side by side: the data
 * path of a field and a readable place for the message. Transitions name their states and
 * parameters by text, which the helpers resolve by linear search. Validate() flattens the same
 * list into plain sentences.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

namespace encore {

namespace {

// Returns the first match as a pointer into the controller's own list, valid only while that list
// is unchanged; nullptr means no such name.
const AnimatorParameter* FindParameter(const AnimatorController& c, const std::string& name) {
    for (const AnimatorParameter& p : c.parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool HasState(const AnimatorLayer& layer, const std::string& name) {
    for (const AnimatorState& s : layer.states) {
        if (s.name == name) return true;
    }
    return false;
}

bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    // Reached only by a value outside the enumerators, which then fits no type.
    return false;
}

std::string Index(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

} // namespace

std::vector<AnimatorControllerFault> AnimatorController::Faults() const {
    std::vector<AnimatorControllerFault> faults;
    const std::string where = "controller '" + name + "'";
    // `at` is copied, not moved, because several faults of one layer or transition share the same
    // place text.
    auto fault = [&faults](std::string field, const std::string& at, std::string message) {
        faults.push_back({std::move(field), at, std::move(message)});
    };
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string field = Index("parameters", i) + ".name";
        if (parameters[i].name.empty()) fault(field, where, "parameter " + std::to_string(i) + " has no name");
        // Compares with earlier entries only, so the first of a pair is not reported. Three
        // parameters of one name give three faults: one at index 1 and two at index 2.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == parameters[i].name) {
                fault(field, where, "parameter '" + parameters[i].name + "' is declared twice");
            }
        }
    }
    if (layers.empty()) fault("layers", where, "has no layers");
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        const std::string lf = Index("layers", l);
        const std::string lw = where + " layer " + std::to_string(l) + " ('" + layer.name + "')";
        if (layer.states.empty()) fault(lf + ".states", lw, "has no states");
        if (!layer.defaultState.empty() && !HasState(layer, layer.defaultState)) {
            fault(lf + ".defaultState", lw, "default state '" + layer.defaultState + "' does not exist");
        }
        // NaN makes both range comparisons false, so without the isfinite test it would pass as a
        // valid weight.
        if (!std::isfinite(layer.defaultWeight) || layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f) {
            fault(lf + ".defaultWeight", lw, "default weight must be in [0, 1]");
        }
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            const std::string sf = lf + "." + Index("states", s);
            if (state.name.empty()) fault(sf + ".name", lw, "state " + std::to_string(s) + " has no name");
            for (std::size_t k = 0; k < s; ++k) {
                if (layer.states[k].name == state.name) {
                    fault(sf + ".name", lw, "state '" + state.name + "' is declared twice");
                }
            }
            if (!std::isfinite(state.speed)) fault(sf + ".speed", lw, "state '" + state.name + "': speed must be a finite number");
            if (state.clip) {
                for (std::string& p : state.clip->Validate()) fault(sf + ".clip", lw, std::move(p));
            }
            for (std::size_t b = 0; b < state.behaviours.size(); ++b) {
                const StateMachineBehaviour* behaviour = state.behaviours[b].Get();
                if (!behaviour) continue;
                // The behaviour names a field relative to itself; the prefix turns `speed` on the
                // first behaviour of state 1 in layer 0 into
                // `layers[0].states[1].behaviours[0].speed`.
                for (auto& [field, message] : behaviour->Check(*this)) {
                    fault(sf + "." + Index("behaviours", b) + "." + field,
                          lw + " state '" + state.name + "' behaviour " + std::to_string(b), std::move(message));
                }
            }
        }
        for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.transitions[t];
            const std::string tf = lf + "." + Index("transitions", t);
            const std::string tw = lw + " transition " + std::to_string(t);
            if (!tr.from.empty() && !HasState(layer, tr.from)) {
                fault(tf + ".from", tw, "source state '" + tr.from + "' does not exist");
            }
            // Unlike `from`, an empty `to` has no special meaning: it is looked up like any other
            // name.
            if (!HasState(layer, tr.to)) fault(tf + ".to", tw, "target state '" + tr.to + "' does not exist");
            if (tr.conditions.empty() && !tr.hasExitTime) fault(tf, tw, "needs a condition or an exit time");
            // The value is checked only when hasExitTime is set; otherwise it is left unexamined.
            if (tr.hasExitTime && !std::isfinite(tr.exitTime)) fault(tf + ".exitTime", tw, "exit time must be a finite number");
            for (std::size_t c = 0; c < tr.conditions.size(); ++c) {
                const AnimatorCondition& cond = tr.conditions[c];
                // The mode can be judged only against an existing parameter's type, so a condition
                // yields at most one of the two faults below.
                const AnimatorParameter* p = FindParameter(*this, cond.parameter);
                const std::string cf = tf + "." + Index("conditions", c);
                if (!p) {
                    fault(cf + ".parameter", tw, "parameter '" + cond.parameter + "' does not exist");
                } else if (!ModeFits(cond.mode, p->type)) {
                    fault(cf + ".mode", tw, "the condition on '" + cond.parameter + "' does not fit its type");
                }
            }
        }
    }
    return faults;
}

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    // Gives lines such as "controller 'Fan' layer 0 ('Base') transition 1: target state 'Fly' does
    // not exist"; the data path in `field` is dropped.
    for (AnimatorControllerFault& f : Faults()) problems.push_back(f.where + ": " + f.message);
    return problems;
}

} // namespace encore
