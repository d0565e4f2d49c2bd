// Behaviour attached to a Node. The runtime calls its callbacks in the frame order of the
// engine (input, fixed steps, updates, routines, tweens, late updates, camera, render, end of
// frame). Creation runs when the node is instantiated active, or first becomes active.
#pragma once

#include "engine/scene/Object.h"

#include <cstdint>
#include <string_view>

namespace encore {

class Node;
class Collider;
struct Collision;
class Runtime;

class Component : public Object {
public:
    ~Component() override;

    /// The node that carries this component (always valid while the component exists).
    Node& GetNode() const { return *_node; }

    /// The component's own switch; callbacks other than creation and destruction run only when
    /// it is on and the node is active in the hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    /// Counts the times this component lost its node's activity (deactivation or destruction).
    /// Routines and delayed actions remember it to die with their owner.
    std::uint32_t LifetimeEpoch() const { return _lifetimeEpoch; }

    /// Registered type name (from the component registry); empty when unregistered.
    virtual std::string_view TypeName() const { return {}; }

protected:
    Component() = default;

    /// Once, when the node is first active (inside the instantiating call).
    virtual void OnCreate() {}
    /// Once, before the first update or fixed update, when enabled.
    virtual void OnStart() {}
    /// The frame callbacks. A type that does not implement one costs nothing for it: the first
    /// time the empty version here runs, the runtime stops calling it for this component.
    virtual void OnUpdate() { _withoutPhases |= kUpdatePhase; }
    /// Every physics step (0.02 s of game time), before the physics world steps.
    virtual void OnFixedUpdate() { _withoutPhases |= kFixedUpdatePhase; }
    virtual void OnLateUpdate() { _withoutPhases |= kLateUpdatePhase; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// When Destroy reaches the component (at once; memory is released at the end of the frame).
    virtual void OnDestroy() {}
    /// After the node woke from sleep with WakeMode::CatchUp: the game time it slept, for a type
    /// whose state follows time to move on by it (a type without one is not asked again).
    virtual void OnCatchUp(double seconds) {
        (void)seconds;
        _withoutPhases |= kCatchUpCall;
    }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    /// Another collider started to overlap a trigger on this node (or this node's trigger).
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// A solid contact began between this node's body and another.
    virtual void OnCollisionBegin(const Collision& collision) { (void)collision; }

private:
    friend class Node;
    friend class Runtime;
    friend void Destroy(Component* component);

    void Attach(Node* node) { _node = node; }
    void RunCreate();
    void RunEnable();
    void RunDisable();
    void RunDestroy();

    // Bits of the frame callbacks (the runtime's per-phase lists).
    static constexpr std::uint8_t kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4;
    // And of the catch-up after a sleep.
    static constexpr std::uint8_t kCatchUpCall = 8;

    Node* _node = nullptr;
    std::uint64_t _creationOrder = 0;  ///< the runtime's registration count when it came in
    std::uint8_t _withoutPhases = 0;   ///< callbacks found not implemented by the type (the bits above)
    std::uint8_t _listedPhases = 0;    ///< per-phase lists of the runtime this one is in
    std::uint8_t _leavingPhases = 0;   ///< lists it still stands in, fallen asleep in an open sleep batch
    std::uint32_t _lifetimeEpoch = 0;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _enableCalled = false;
    std::size_t _runtimeIndex = static_cast<std::size_t>(-1);
};

} // namespace encore
