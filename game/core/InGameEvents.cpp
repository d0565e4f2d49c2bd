/*
 * Holds the process-wide bus behind InGameEvents and maps each event enumeration to its own
 * channel at compile time. Subscribe and Dispose in the header reach the listener lists through
 * Channel, while Trigger first tells the observer and then hands the value to that same channel.
 */
#include "game/core/InGameEvents.h"

namespace encore {

namespace {

struct Bus {
    EventChannel<GameEventType> game;
    EventChannel<InputEventType> input;
    EventChannel<SystemEventType> system;
    EventChannel<AdsEventType> ads;
    EventChannel<DebugEventType> debug;
    InGameEvents::Observer observer;
};

// Created on first use and never destroyed: components of static objects may still dispose
// while the process exits, after function-local statics would have been torn down.
Bus& TheBus() {
    static Bus* bus = new Bus();
    return *bus;
}

template <class T>
EventChannel<T>& Select(Bus& bus) {
    // A new enumeration that fell through to the final else would not compile here, because
    // bus.debug is not a channel of its type; Name would accept it and report "DebugEventType", so
    // both need a branch.
    if constexpr (std::is_same_v<T, GameEventType>) return bus.game;
    else if constexpr (std::is_same_v<T, InputEventType>) return bus.input;
    else if constexpr (std::is_same_v<T, SystemEventType>) return bus.system;
    else if constexpr (std::is_same_v<T, AdsEventType>) return bus.ads;
    else return bus.debug;
}

template <class T>
constexpr std::string_view Name() {
    if constexpr (std::is_same_v<T, GameEventType>) return "GameEventType";
    else if constexpr (std::is_same_v<T, InputEventType>) return "InputEventType";
    else if constexpr (std::is_same_v<T, SystemEventType>) return "SystemEventType";
    else if constexpr (std::is_same_v<T, AdsEventType>) return "AdsEventType";
    else return "DebugEventType";
}

} // namespace

template <InGameEventType T>
EventChannel<T>& InGameEvents::Channel() {
    return Select<T>(TheBus());
}

template <InGameEventType T>
std::string_view InGameEvents::ChannelName() {
    return Name<T>();
}

template <InGameEventType T>
void InGameEvents::Trigger(T eventType) {
    Bus& bus = TheBus();
    // Calling an empty std::function throws, so this test is what lets the bus run without an
    // observer. For GameEventType::LevelStart the arguments are "GameEventType", "LevelStart" and
    // 3.
    if (bus.observer) bus.observer(Name<T>(), ToString(eventType), static_cast<std::int32_t>(eventType));
    Select<T>(bus).Deliver(eventType);
}

InGameEvents::Observer InGameEvents::SetObserver(Observer observer) {
    // A moved-from std::function is left in an unspecified state, so the assignment that follows
    // is needed even when the new observer is empty.
    Observer previous = std::move(TheBus().observer);
    TheBus().observer = std::move(observer);
    return previous;
}

// The template bodies live in this source file, so other files can only link to the instantiations
// listed here; each channel type needs its own line.
#define ENCORE_INSTANTIATE_CHANNEL(T)                                   \
    template EventChannel<T>& InGameEvents::Channel<T>();               \
    template std::string_view InGameEvents::ChannelName<T>();           \
    template void InGameEvents::Trigger<T>(T);

ENCORE_INSTANTIATE_CHANNEL(GameEventType)
ENCORE_INSTANTIATE_CHANNEL(InputEventType)
ENCORE_INSTANTIATE_CHANNEL(SystemEventType)
ENCORE_INSTANTIATE_CHANNEL(AdsEventType)
ENCORE_INSTANTIATE_CHANNEL(DebugEventType)

#undef ENCORE_INSTANTIATE_CHANNEL

} // namespace encore
