// A safe reference to a component held through an interface it implements, for a lower
// library that knows the interface and not the component (a window seen by the character).
// It reads empty once the component is destroyed, like Ref.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    /// Refers to the component behind `target`; empty when `target` is null or no component.
    InterfaceRef(I* target) : _component(dynamic_cast<Component*>(target)) {}

    /// The interface, or nullptr when the component is gone.
    I* Get() const { return dynamic_cast<I*>(_component.Get()); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<Component> _component;
};

} // namespace encore
