// An event wired in the data: a list of calls (target component, operation name, optional whole
// number argument) invoked in order without payload, plus listeners added from code. A target
// takes part by implementing IWiredReceiver.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

/// A component that can be the target of a wired call.
class IWiredReceiver {
public:
    virtual ~IWiredReceiver() = default;
    /// Runs the named operation; false when the component has no such operation.
    virtual bool ReceiveWired(std::string_view operation, int argument) = 0;
    /// Gets ready, while the level is built, for the operation to be called in a running frame
    /// (what it will spawn taken from the pool then is built now); nothing by default.
    virtual void PrepareWired(std::string_view /*operation*/, int /*argument*/) {}
};

/// One wired call.
struct WiredCall {
    Ref<Component> _target;  ///< the component called ("Doors:BinaryDoorPair")
    std::string _operation;  ///< its operation name ("OnEnterDoor")
    int _argument = 0;       ///< the whole number handed to operations that take one
};

struct WiredEvent {
    std::vector<WiredCall> _calls;

    /// Adds a listener from code (after the wired calls, in the order added).
    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    /// Number of wired calls and code listeners.
    std::size_t ListenerCount() const { return _calls.size() + _listeners.size(); }
    /// Calls every wired target still alive, then every code listener. An unknown operation
    /// or a target that takes no wired calls is logged and skipped.
    void Invoke() const;
    /// Lets every wired target still alive prepare for its call (its owner calls this once
    /// it is built).
    void Prepare() const;

    /// Registers WiredCall and WiredEvent as data structs.
    static void Register(DataRegistry& registry);

private:
    std::vector<std::function<void()>> _listeners;
};

} // namespace encore
