// The animation state machine component: runs an AnimatorController on its node. It keeps the
// parameter values (by name or by id, Animator::StringToHash), the current state and time of
// every layer, takes at most one transition per layer per update (consuming the triggers the
// transition tests), tells state behaviours when states are entered and left, and poses the
// node's hierarchy from the current states' clips, layer over layer by weight. In a template,
// "_controller" names a shared controller asset, installed when the component is created.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

class Animator : public Component {
public:
    /// The id of a parameter name (stable across runs and processes).
    static int StringToHash(std::string_view name);

    /// Installs a controller: parameters take their defaults, every layer its default state
    /// (entered, with behaviours told, on the next update), and every state gets its own copies
    /// of the controller's behaviours. nullptr removes the controller.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    // --- parameters ----------------------------------------------------------------------------
    // Setting an unknown parameter or one of another type does nothing (logged once per id);
    // getters then return false or 0.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    /// Bools, and triggers (true while set and not consumed).
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;

    // --- layers and states -------------------------------------------------------------------------
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    /// Layer index by name, -1 when missing.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    /// Weight in [0, 1] (clamped) of the layer's pose over the layers before it.
    void SetLayerWeight(int layer, float weight);
    /// Name of the layer's current state; empty without a controller or for a bad layer.
    std::string_view CurrentStateName(int layer) const;
    bool IsInState(int layer, std::string_view state) const;
    /// Seconds (scaled by the state's speed) spent in the layer's current state.
    float StateTime(int layer) const;
    /// StateTime over the state's length (1 = one clip length).
    float NormalizedTime(int layer) const;
    /// Switches the layer to the state at once (exit and enter behaviours run), starting at
    /// `normalizedTime`. Returns false (nothing changes) for an unknown layer or state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);

    /// Attaches a behaviour to a state of a layer. Returns false (the behaviour is dropped) when
    /// the layer or the state does not exist.
    bool AddStateBehaviour(int layer, std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour);

    /// Advances the machine by `deltaSeconds` of game time and poses the hierarchy; the frame
    /// update calls it with the frame time.
    void Advance(float deltaSeconds);

    /// Multiplies the time of every layer.
    float speed = 1.0f;

    /// Registers the component ("_controller": a controller asset name) with the data registry.
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Parameter {
        int id;
        AnimatorParameterType type;
        float floatValue;
        int intValue;
        bool boolValue;
    };
    struct Condition {
        AnimatorConditionMode mode;
        int parameter; // index into _parameters, -1 when missing (never holds)
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;   // -1: broken (never taken)
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
        std::vector<Condition> conditions;
    };
    struct Layer {
        int state = -1;
        float time = 0.0f;
        float weight = 1.0f;
        bool enterPending = false;
        bool bindPending = false; // the current state's clip is bound on the next pose
        std::vector<Transition> transitions;
        ClipBinding binding;
    };
    struct Behaviour {
        int layer;
        int state;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };

    Parameter* FindParameter(int id);
    const Parameter* FindParameter(int id) const;
    Parameter* Writable(int id, AnimatorParameterType type, bool triggerAlsoFits = false);
    int FindState(int layer, std::string_view name) const;
    float StateLength(int layer, int state) const;
    bool Holds(const Transition& transition, const Layer& layer, int layerIndex) const;
    void ChangeState(int layer, int state, float time);
    void NotifyEnter(int layer, int state);
    void NotifyExit(int layer, int state);
    void WarnOnce(int id, std::string_view what);
    void Bind(std::size_t layer);
    void ReserveBindings();
    std::string Where() const;

    // The controller asset the template names; installed on creation unless code set one.
    ControllerRef _controllerAsset;
    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
    std::vector<Behaviour> _behaviours;
    std::vector<int> _warned; // parameter ids already reported
    std::uint32_t _controllerGeneration = 0; // changes with every SetController
    // Set on creation: a controller may be installed (by the data loader) before the component
    // is on a node; clips are bound to the hierarchy only once it is.
    bool _hasNode = false;
};

} // namespace encore
