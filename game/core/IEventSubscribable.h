// The listener side of the event bus: a component that wants the values of one channel
// implements IEventSubscribable<T> for it (several channels: several bases, one
// OnTriggerEvent each) and subscribes itself to InGameEvents on creation.
#pragma once

namespace encore {

template <class T>
class IEventSubscribable {
public:
    virtual ~IEventSubscribable() = default;
    /// Receives one value of the channel, synchronously, inside InGameEvents::Trigger.
    virtual void OnTriggerEvent(T eventType) = 0;
};

} // namespace encore
