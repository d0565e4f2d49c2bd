// One channel of the event bus: the ordered listener list of one event enumeration and the
// delivery that walks it. A delivery walks a snapshot taken when it starts, so listeners may
// subscribe or dispose from inside OnTriggerEvent; snapshot buffers are kept per nesting depth
// and reused, so steady-state deliveries allocate nothing.
#pragma once

#include "game/core/IEventSubscribable.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace encore {

template <class T>
class EventChannel {
public:
    using Listener = IEventSubscribable<T>;

    /// Appends a listener (a listener added twice hears each value twice).
    void Add(Listener* listener) { _listeners.push_back(listener); }

    /// Removes every entry of the listener; deliveries in progress skip it from now on, so a
    /// listener disposed (and perhaps freed) by an earlier listener is never called.
    void Remove(const Listener* listener) {
        std::erase(_listeners, listener);
        for (std::size_t d = 0; d < _depth; ++d) {
            std::replace(_snapshots[d].begin(), _snapshots[d].end(), const_cast<Listener*>(listener),
                         static_cast<Listener*>(nullptr));
        }
    }

    /// Calls every listener subscribed when the delivery starts, in subscription order.
    /// Listeners subscribed during the delivery first hear the next one.
    void Deliver(T value) {
        if (_listeners.empty()) return;
        const std::size_t depth = _depth;
        if (_snapshots.size() == depth) _snapshots.emplace_back();
        _snapshots[depth].assign(_listeners.begin(), _listeners.end());
        DepthGuard guard{*this};
        // Indexed access: a nested delivery may grow _snapshots and move the inner buffers.
        for (std::size_t i = 0; i < _snapshots[depth].size(); ++i) {
            if (Listener* listener = _snapshots[depth][i]) listener->OnTriggerEvent(value);
        }
    }

    /// Listeners currently subscribed.
    std::size_t Count() const { return _listeners.size(); }
    bool Contains(const Listener* listener) const {
        return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
    }
    /// Deliveries of this channel currently running (nesting depth).
    std::size_t Depth() const { return _depth; }

private:
    struct DepthGuard {
        EventChannel& channel;
        explicit DepthGuard(EventChannel& c) : channel(c) { ++channel._depth; }
        ~DepthGuard() {
            --channel._depth;
            channel._snapshots[channel._depth].clear();
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    std::vector<Listener*> _listeners;
    std::vector<std::vector<Listener*>> _snapshots; // one reusable buffer per nesting depth
    std::size_t _depth = 0;
};

} // namespace encore
