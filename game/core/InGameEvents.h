// The game's one static event bus. Five channels, one per event enumeration, created on first
// use and kept for the whole process (across scene loads). Delivery is synchronous and depth
// first: Trigger returns after every listener of the channel ran, and a value raised inside
// OnTriggerEvent is delivered completely before the outer delivery moves on.
// Main thread only; the bus does not own its listeners (each disposes itself on destruction).
#pragma once

#include "game/core/AdsEventType.h"
#include "game/core/DebugEventType.h"
#include "game/core/EventChannel.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"
#include "game/core/SystemEventType.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

namespace encore {

/// The five event enumerations, one channel each.
template <class T>
concept InGameEventType = std::same_as<T, GameEventType> || std::same_as<T, InputEventType> ||
                          std::same_as<T, SystemEventType> || std::same_as<T, AdsEventType> ||
                          std::same_as<T, DebugEventType>;

class InGameEvents {
public:
    /// Sees every raised value before its listeners do: channel name ("GameEventType"), value
    /// name ("StageLoaded", empty for a number outside the enumeration) and value number.
    using Observer = std::function<void(std::string_view channel, std::string_view event, std::int32_t value)>;

    /// Appends the listener to each channel it implements IEventSubscribable for, in the order
    /// GameEventType, InputEventType, SystemEventType, AdsEventType, DebugEventType. A listener
    /// implementing none is ignored. The static type may be any base (Component*).
    template <class L>
    static void Subscribe(L* listener) {
        static_assert(std::is_polymorphic_v<L>, "listeners are found through their interfaces");
        if (!listener) return;
        SubscribeTo<GameEventType>(listener);
        SubscribeTo<InputEventType>(listener);
        SubscribeTo<SystemEventType>(listener);
        SubscribeTo<AdsEventType>(listener);
        SubscribeTo<DebugEventType>(listener);
    }

    /// Removes the listener from every channel it implements; unknown listeners are ignored.
    /// Safe during a delivery: the delivery in progress skips the removed listener.
    template <class L>
    static void Dispose(L* listener) {
        static_assert(std::is_polymorphic_v<L>, "listeners are found through their interfaces");
        if (!listener) return;
        DisposeFrom<GameEventType>(listener);
        DisposeFrom<InputEventType>(listener);
        DisposeFrom<SystemEventType>(listener);
        DisposeFrom<AdsEventType>(listener);
        DisposeFrom<DebugEventType>(listener);
    }

    /// Delivers the value to every listener of its channel, in subscription order, before
    /// returning. A value nobody listens to is dropped.
    template <InGameEventType T>
    static void Trigger(T eventType);

    /// Number of listeners on the channel of T.
    template <InGameEventType T>
    static std::size_t ListenerCount() { return Channel<T>().Count(); }

    /// True when the listener is on the channel of T.
    template <InGameEventType T>
    static bool IsSubscribed(const IEventSubscribable<T>* listener) { return Channel<T>().Contains(listener); }

    /// Installs the one observer (empty: none); returns the previous one.
    static Observer SetObserver(Observer observer);

    /// The channel's name, "GameEventType" for GameEventType.
    template <InGameEventType T>
    static std::string_view ChannelName();

private:
    template <InGameEventType T, class L>
    static void SubscribeTo(L* listener) {
        if (auto* s = dynamic_cast<IEventSubscribable<T>*>(listener)) Channel<T>().Add(s);
    }
    template <InGameEventType T, class L>
    static void DisposeFrom(L* listener) {
        if (auto* s = dynamic_cast<IEventSubscribable<T>*>(listener)) Channel<T>().Remove(s);
    }
    template <InGameEventType T>
    static EventChannel<T>& Channel();
};

} // namespace encore
