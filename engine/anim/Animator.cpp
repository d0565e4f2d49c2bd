/*
 * Plays a controller's layered state machines on a node: callers set parameters, and each Advance
 * moves every layer's clock, takes at most one transition per layer and then writes the poses.
 * SetController copies the controller's parameters, transitions and behaviours into this animator,
 * with names resolved to indices, and the controller itself is only read. State behaviours run in
 * the middle of these steps and may call back in, even to replace the controller. A generation
 * counter, raised by SetController, tells the interrupted code to stop, because its layers and
 * indices are then out of date. Poses are written after all layers have settled, in layer order,
 * so later layers blend over earlier ones.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/data/DataRegistry.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace encore {

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: cheap, stable, and collisions among a controller's few names are checked
    // by nothing else, so the parameter lists stay small enough to read.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Going through unsigned char gives the same hash whether plain char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Resets the animator completely, even for the same controller: parameters return to their
// defaults, and behaviours added through AddStateBehaviour are dropped. The old states get no
// OnStateExit. A null controller leaves an animator without layers, on which Advance does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    ++_controllerGeneration;
    _parameters.clear();
    _layers.clear();
    _behaviours.clear();
    if (!_controller) return;
    const AnimatorController& c = *_controller;
    for (const AnimatorParameter& p : c.parameters) {
        // Kept in the controller's order, so an index from parameterIndex below also fits
        // _parameters.
        _parameters.push_back(Parameter{StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    auto parameterIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < c.parameters.size(); ++i) {
            if (c.parameters[i].name == name) return static_cast<int>(i);
        }
        // A condition on an unknown parameter keeps its -1, and Holds then refuses the whole
        // transition.
        return -1;
    };
    _layers.resize(c.layers.size());
    for (std::size_t l = 0; l < c.layers.size(); ++l) {
        const AnimatorLayer& def = c.layers[l];
        Layer& layer = _layers[l];
        layer.weight = math::Clamp01(std::isfinite(def.defaultWeight) ? def.defaultWeight : 1.0f);
        for (const AnimatorTransition& t : def.transitions) {
            // A source of -1 means any state, and a target of -1 disables the transition.
            // FindState reads _controller, which therefore has to be assigned before this loop.
            Transition resolved{t.from.empty() ? -1 : FindState(static_cast<int>(l), t.from),
                                FindState(static_cast<int>(l), t.to), t.hasExitTime, t.exitTime,
                                t.canTransitionToSelf, {}};
            // A named source that does not exist must not turn into an any-state transition.
            if (!t.from.empty() && resolved.from < 0) resolved.to = -1;
            // With neither a condition nor an exit time the transition would hold on every
            // Advance, so it is disabled.
            if (t.conditions.empty() && !t.hasExitTime) resolved.to = -1;
            for (const AnimatorCondition& cond : t.conditions) {
                resolved.conditions.push_back(Condition{cond.mode, parameterIndex(cond.parameter), cond.threshold});
            }
            layer.transitions.push_back(std::move(resolved));
        }
        // A missing default state falls back to the first state (Validate reports it).
        const int named = def.defaultState.empty() ? -1 : FindState(static_cast<int>(l), def.defaultState);
        // A layer without states gets -1 and is skipped by Advance.
        const int initial = named >= 0 ? named : (def.states.empty() ? -1 : 0);
        layer.state = initial;
        // OnStateEnter for the first state waits for the first Advance, so behaviours added
        // between this call and that one still hear it.
        layer.enterPending = initial >= 0;
        layer.bindPending = true;
        for (std::size_t s = 0; s < def.states.size(); ++s) {
            for (const Prototype<StateMachineBehaviour>& prototype : def.states[s].behaviours) {
                if (auto behaviour = prototype.Make()) {
                    _behaviours.push_back(Behaviour{static_cast<int>(l), static_cast<int>(s), std::move(behaviour)});
                }
            }
        }
    }
    // Problems are only logged; the controller is used with the fallbacks chosen above.
    for (const std::string& problem : c.Validate()) Log::Warning(Where() + ": " + problem);
    // Without a node there is no hierarchy to count targets in; OnCreate makes up for it.
    if (_hasNode) ReserveBindings();
}

// Every layer's binding gets room for its largest state clip while the animator is set up.
void Animator::ReserveBindings() {
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        for (const AnimatorState& state : _controller->layers[l].states) {
            if (state.clip) _layers[l].binding.Reserve(*state.clip, GetNode());
        }
    }
}

// --- parameters ------------------------------------------------------------------------------------

Animator::Parameter* Animator::FindParameter(int id) {
    // The first match wins, so of two names with the same hash only the earlier parameter can be
    // reached.
    for (Parameter& p : _parameters) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(int id) const {
    for (const Parameter& p : _parameters) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Remembers the id alone, not the message: after a warning about a missing parameter, a type
// mismatch on the same id stays silent, also under a later controller. This keeps a setter called
// every frame from flooding the log.
void Animator::WarnOnce(int id, std::string_view what) {
    if (std::find(_warned.begin(), _warned.end(), id) != _warned.end()) return;
    _warned.push_back(id);
    Log::Warning(Where() + ": " + std::string(what) + " (parameter id " +
                 std::to_string(id) + ")");
}

// The setters share this check and do nothing when it returns null. The returned pointer leads
// into _parameters and must not be kept across SetController.
Animator::Parameter* Animator::Writable(int id, AnimatorParameterType type, bool triggerAlsoFits) {
    Parameter* p = FindParameter(id);
    if (!p) {
        WarnOnce(id, "the controller has no such parameter");
        return nullptr;
    }
    if (p->type != type && !(triggerAlsoFits && p->type == AnimatorParameterType::Trigger)) {
        WarnOnce(id, "the parameter has another type");
        return nullptr;
    }
    return p;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
// Setting it twice before that counts once.
void Animator::SetTrigger(int id) {
    if (Parameter* p = Writable(id, AnimatorParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(int id) {
    if (Parameter* p = Writable(id, AnimatorParameterType::Trigger)) p->boolValue = false;
}

void Animator::SetBool(int id, bool value) {
    if (Parameter* p = Writable(id, AnimatorParameterType::Bool)) p->boolValue = value;
}

void Animator::SetInteger(int id, int value) {
    if (Parameter* p = Writable(id, AnimatorParameterType::Int)) p->intValue = value;
}

void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Writable(id, AnimatorParameterType::Float)) p->floatValue = value;
}

// The getters give false or 0 for an unknown id or another type without a warning. Triggers can be
// read here as well, but an Int read through GetFloat gives 0, not its value.
bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(id);
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->boolValue;
}

int Animator::GetInteger(int id) const {
    const Parameter* p = FindParameter(id);
    return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id);
    return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

// --- layers and states ---------------------------------------------------------------------------------

int Animator::GetLayerIndex(std::string_view name) const {
    if (!_controller) return -1;
    for (std::size_t l = 0; l < _controller->layers.size(); ++l) {
        if (_controller->layers[l].name == name) return static_cast<int>(l);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// A value that is not finite is ignored and the old weight stays. At weight 0 the layer still runs
// its states and behaviours; only its pose is not written.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount() || !std::isfinite(weight)) return;
    _layers[static_cast<std::size_t>(layer)].weight = math::Clamp01(weight);
}

int Animator::FindState(int layer, std::string_view name) const {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_controller->layers.size())) return -1;
    const auto& states = _controller->layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (states[s].name == name) return static_cast<int>(s);
    }
    return -1;
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const int state = _layers[static_cast<std::size_t>(layer)].state;
    if (state < 0) return {};
    // The view points into the controller's own string, so it must not be kept after the
    // controller may have been replaced.
    return _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].name;
}

bool Animator::IsInState(int layer, std::string_view state) const {
    const int current = layer >= 0 && layer < LayerCount() ? _layers[static_cast<std::size_t>(layer)].state : -1;
    // Without the test on current, an empty name would match a layer that has no state, as
    // CurrentStateName is empty there.
    return current >= 0 && CurrentStateName(layer) == state;
}

// Seconds of play in the state, not wrapped for looping clips.
float Animator::StateTime(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[static_cast<std::size_t>(layer)].time : 0.0f;
}

// Expects valid indices. A state without a clip, or with a clip of no length, counts as one second
// long, which keeps the divisions by this value defined and makes its exit times plain seconds.
float Animator::StateLength(int layer, int state) const {
    const AnimatorState& s = _controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    return s.clip && s.clip->length > 0.0f ? s.clip->length : 1.0f;
}

// Passes 1 once the clip has played through: 3 s into a 2 s clip gives 1.5.
float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const Layer& l = _layers[static_cast<std::size_t>(layer)];
    return l.state >= 0 ? l.time / StateLength(layer, l.state) : 0.0f;
}

// Changes state at once, with the exit and enter calls made before this returns, while the pose
// follows at the next Advance. Playing the current state restarts it. A normalizedTime of 0.25 in
// a 2 s clip starts at 0.5 s.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int index = FindState(layer, state);
    if (index < 0) return false;
    const float start = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    ChangeState(layer, index, start * StateLength(layer, index));
    return true;
}

// Takes ownership; on failure the behaviour is destroyed with the argument. If the state has
// already been entered, the behaviour gets its first OnStateEnter at the next entry.
bool Animator::AddStateBehaviour(int layer, std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour) {
    const int index = FindState(layer, state);
    if (index < 0 || !behaviour) return false;
    _behaviours.push_back(Behaviour{layer, index, std::move(behaviour)});
    return true;
}

void Animator::NotifyEnter(int layer, int state) {
    // Index loop: a behaviour may add behaviours.
    for (std::size_t i = 0; i < _behaviours.size() && !IsDestroyed(); ++i) {
        if (_behaviours[i].layer == layer && _behaviours[i].state == state) _behaviours[i].behaviour->OnStateEnter(*this, layer);
    }
}

void Animator::NotifyExit(int layer, int state) {
    for (std::size_t i = 0; i < _behaviours.size() && !IsDestroyed(); ++i) {
        if (_behaviours[i].layer == layer && _behaviours[i].state == state) _behaviours[i].behaviour->OnStateExit(*this, layer);
    }
}

// Calls the old state's exit, then switches the layer, then calls the new state's enter, so
// behaviours see the new state as current in OnStateEnter.
void Animator::ChangeState(int layer, int state, float time) {
    const auto l = static_cast<std::size_t>(layer);
    const int old = _layers[l].state;
    // A state still waiting for its enter call gets no exit call either, which keeps the two
    // paired.
    const bool entered = !_layers[l].enterPending;
    const std::uint32_t generation = _controllerGeneration;
    if (old >= 0 && entered) NotifyExit(layer, old);
    // A behaviour may have replaced the controller meanwhile; then this change is void.
    if (IsDestroyed() || generation != _controllerGeneration) return;
    // Fetched only after NotifyExit, since a behaviour could have rebuilt _layers and left an
    // earlier reference dangling.
    Layer& target = _layers[l];
    target.state = state;
    target.time = time;
    // Cleared before NotifyEnter, or the next Advance would announce the same state again.
    target.enterPending = false;
    // The paths are resolved in the pose pass of Advance, so several changes before it cost one
    // Bind.
    target.bindPending = true;
    NotifyEnter(layer, state);
}

// All conditions must hold together; with none, the exit time alone decides. The layer must have a
// current state, because its length is looked up.
bool Animator::Holds(const Transition& t, const Layer& layer, int layerIndex) const {
    if (t.to < 0) return false;
    // Concerns any-state transitions only: without it, one whose conditions stay true would
    // restart its own target on each Advance. A transition that names its source may lead back to
    // it regardless.
    if (t.from < 0 && t.to == layer.state && !t.canTransitionToSelf) return false;
    // Exit time is a share of the state's length: 0.75 in a 2 s clip is reached at 1.5 s. As the
    // time is not wrapped, it stays reached through later loops.
    if (t.hasExitTime && layer.time / StateLength(layerIndex, layer.state) < t.exitTime) return false;
    for (const Condition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Parameter& p = _parameters[static_cast<std::size_t>(c.parameter)];
        const bool isNumber = p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int;
        const float number = p.type == AnimatorParameterType::Float ? p.floatValue : static_cast<float>(p.intValue);
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: holds = !isNumber && p.boolValue; break;
        case AnimatorConditionMode::IfNot: holds = !isNumber && !p.boolValue; break;
        case AnimatorConditionMode::Greater: holds = isNumber && number > c.threshold; break;
        case AnimatorConditionMode::Less: holds = isNumber && number < c.threshold; break;
        case AnimatorConditionMode::Equals:
            // Equality is for Int parameters only, and the threshold is rounded first, so 2.6
            // compares as 3.
            holds = p.type == AnimatorParameterType::Int && p.intValue == static_cast<int>(std::lround(c.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            holds = p.type == AnimatorParameterType::Int && p.intValue != static_cast<int>(std::lround(c.threshold));
            break;
        }
        if (!holds) return false;
    }
    return true;
}

// A delta that is not finite counts as 0, so waiting enter calls, transitions and poses still
// happen. Layers are addressed by index after each callback, because behaviours may change them.
void Animator::Advance(float deltaSeconds) {
    if (!_controller || IsDestroyed()) return;
    const float dt = std::isfinite(deltaSeconds) ? deltaSeconds : 0.0f;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const int layerIndex = static_cast<int>(l);
        if (_layers[l].state < 0) continue;
        if (_layers[l].enterPending) {
            const std::uint32_t generation = _controllerGeneration;
            // Cleared before the call, so a Play made from OnStateEnter finds the state entered
            // and sends it its exit.
            _layers[l].enterPending = false;
            NotifyEnter(layerIndex, _layers[l].state);
            if (IsDestroyed() || generation != _controllerGeneration) return;
        }
        {
            Layer& layer = _layers[l];
            const AnimatorState& def = _controller->layers[l].states[static_cast<std::size_t>(layer.state)];
            // The time moves before the transitions are tested, so an exit time reached in this
            // step takes effect in it. A dt of 0.02 with an animator speed of 2 and a state speed
            // of 0.5 adds 0.02 s.
            layer.time += dt * speed * def.speed;
        }
        // Any-state transitions first, then those of the current state; at most one is taken.
        const Transition* taken = nullptr;
        // An any-state transition wins even when it is listed after one from the current state;
        // within a pass, the list order decides.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const Transition& t : _layers[l].transitions) {
                const bool fromHere = pass == 0 ? t.from < 0 : t.from == _layers[l].state;
                if (fromHere && Holds(t, _layers[l], layerIndex)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (!taken) continue;
        // Only the triggers of the transition taken are used up; others stay set. Parameters are
        // shared by the layers, so a later layer no longer sees a trigger consumed here. This
        // precedes ChangeState so that a trigger set again by a behaviour survives, and because
        // `taken` may dangle afterwards.
        for (const Condition& c : taken->conditions) {
            Parameter& p = _parameters[static_cast<std::size_t>(c.parameter)];
            if (p.type == AnimatorParameterType::Trigger) p.boolValue = false;
        }
        const std::uint32_t generation = _controllerGeneration;
        // The new state starts at 0; time past the exit point is not carried over.
        ChangeState(layerIndex, taken->to, 0.0f);
        // No pose is written in this call when the controller was replaced; the new one starts
        // with the next Advance.
        if (IsDestroyed() || generation != _controllerGeneration) return;
    }
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        Layer& layer = _layers[l];
        if (layer.state < 0) continue;
        // Without a node the binding stays pending, and Apply has no clip to play.
        if (layer.bindPending && _hasNode) Bind(l);
        layer.binding.Apply(layer.time, layer.weight);
    }
}

void Animator::Bind(std::size_t l) {
    Layer& layer = _layers[l];
    layer.bindPending = false;
    const AnimatorState& def = _controller->layers[l].states[static_cast<std::size_t>(layer.state)];
    if (def.clip) {
        layer.binding.Bind(*def.clip, GetNode());
    } else {
        // Without this, the previous state's clip would go on playing in a state that has none.
        layer.binding.Clear();
    }
}

std::string Animator::Where() const {
    return _hasNode ? "Animator on '" + GetNode().Name() + "'" : std::string("Animator");
}

void Animator::Register(DataRegistry& r) {
    // Only the asset's name is filled from data; OnCreate turns it into a controller.
    r.Component<Animator>("Animator").Field("_controller", &Animator::_controllerAsset);
}

void Animator::OnCreate() {
    _hasNode = true;
    // A controller set from code takes precedence over the asset named in the data.
    if (_controller) {
        ReserveBindings(); // set before the animator was on its node
        return;
    }
    if (_controllerAsset.Empty()) return;
    // When the library has no controller of that name, the animator stays without one and Advance
    // returns at once.
    if (auto controller = Runtime::Get().GetService<AnimatorControllerLibrary>().Find(_controllerAsset.name)) {
        SetController(std::move(controller));
    }
}

void Animator::OnUpdate() { Advance(Time::DeltaTime()); }

} // namespace encore
