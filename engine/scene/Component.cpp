/*
 * Takes a component through its life for the node: created once, then enabled and disabled in
 * turn, then destroyed. A flag for each step makes a repeated call do nothing, so the node and
 * SetEnabled can both ask for it.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace encore {

Component::~Component() {
    if (Runtime* rt = Runtime::Current()) rt->UnregisterComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _node && _node->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || IsDestroyed()) return;
    _enabled = enabled;
    if (!_node || !_node->ActiveInHierarchy() || !_created) return;
    if (enabled) {
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunCreate() {
    if (_created || IsDestroyed()) return;
    _created = true;
    OnCreate();
}

void Component::RunEnable() {
    if (_enableCalled || IsDestroyed() || !_enabled) return;
    // Set ahead of the callback, so an OnEnable that switches the component off gets a matching
    // RunDisable.
    _enableCalled = true;
    if (Runtime* rt = Runtime::Current()) rt->ListForPhases(this);
    OnEnable();
    if (!_started && !IsDestroyed()) {
        if (Runtime* rt = Runtime::Current()) rt->_pendingStart.push_back(this);
    }
}

void Component::RunDisable() {
    if (!_enableCalled) return;
    _enableCalled = false;
    if (Runtime* rt = Runtime::Current()) rt->UnlistSoon(this);
    OnDisable();
}

void Component::RunDestroy() {
    if (IsDestroyed()) return;
    // Runs while the component is not yet marked destroyed, so OnDisable comes before OnDestroy.
    RunDisable();
    if (_created) OnDestroy();
    ++_lifetimeEpoch;
    MarkDestroyed();
}

} // namespace encore
