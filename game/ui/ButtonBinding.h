// Connects a window's button to one of its handler's operations: the click (or the pointer going
// down or up) calls the operation while the handler lives. The handler's editor fields name the
// buttons; the binding is made in the handler's creation step.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/audio/GameSounds.h"

namespace encore {

enum class ButtonSignal { Click, Down, Up };

template <class T>
void BindButton(Button* button, T& owner, void (T::*operation)(), ButtonSignal signal = ButtonSignal::Click) {
    if (!button) return;
    Ref<T> self(&owner);
    auto call = [self, operation, signal] {
        if (signal != ButtonSignal::Up) GameSounds::Play(SoundEffect::UiPress);
        if (T* o = self.Get()) (o->*operation)();
    };
    switch (signal) {
    case ButtonSignal::Click: button->OnClick().Add(call); break;
    case ButtonSignal::Down: button->OnDown().Add(call); break;
    case ButtonSignal::Up: button->OnUp().Add(call); break;
    }
}

} // namespace encore
