// Connects the developer views' controls to their handlers: a toggle's, slider's or drop-down's
// change calls the view's operation with the new value while the view lives. The views' editor
// fields name the controls; the bindings are made in each view's creation step.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace encore {

template <class Control, class T, class Value>
void BindValueChanged(Control* control, T& owner, void (T::*handler)(Value)) {
    if (!control) return;
    Ref<T> self(&owner);
    control->OnValueChanged().Add([self, handler](Value value) {
        if (T* o = self.Get()) (o->*handler)(value);
    });
}

} // namespace encore
