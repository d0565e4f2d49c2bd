#include "engine/anim/AnimatorController.h"

#include <cmath>

namespace encore {

namespace {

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
    return false;
}

} // namespace

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    const std::string where = "controller '" + name + "'";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) problems.push_back(where + ": parameter " + std::to_string(i) + " has no name");
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == parameters[i].name) {
                problems.push_back(where + ": parameter '" + parameters[i].name + "' is declared twice");
            }
        }
    }
    if (layers.empty()) problems.push_back(where + ": has no layers");
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        const std::string lw = where + " layer " + std::to_string(l) + " ('" + layer.name + "')";
        if (layer.states.empty()) problems.push_back(lw + ": has no states");
        if (!layer.defaultState.empty() && !HasState(layer, layer.defaultState)) {
            problems.push_back(lw + ": default state '" + layer.defaultState + "' does not exist");
        }
        if (!std::isfinite(layer.defaultWeight) || layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f) {
            problems.push_back(lw + ": default weight must be in [0, 1]");
        }
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            for (std::size_t k = 0; k < s; ++k) {
                if (layer.states[k].name == layer.states[s].name) {
                    problems.push_back(lw + ": state '" + layer.states[s].name + "' is declared twice");
                }
            }
            if (layer.states[s].clip) {
                for (std::string& p : layer.states[s].clip->Validate()) problems.push_back(lw + ": " + p);
            }
        }
        for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.transitions[t];
            const std::string tw = lw + " transition " + std::to_string(t);
            if (!tr.from.empty() && !HasState(layer, tr.from)) {
                problems.push_back(tw + ": source state '" + tr.from + "' does not exist");
            }
            if (!HasState(layer, tr.to)) problems.push_back(tw + ": target state '" + tr.to + "' does not exist");
            if (tr.conditions.empty() && !tr.hasExitTime) {
                problems.push_back(tw + ": needs a condition or an exit time");
            }
            for (const AnimatorCondition& cond : tr.conditions) {
                const AnimatorParameter* p = FindParameter(*this, cond.parameter);
                if (!p) {
                    problems.push_back(tw + ": parameter '" + cond.parameter + "' does not exist");
                } else if (!ModeFits(cond.mode, p->type)) {
                    problems.push_back(tw + ": the condition on '" + cond.parameter + "' does not fit its type");
                }
            }
        }
    }
    return problems;
}

} // namespace encore
