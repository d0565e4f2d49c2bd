#include "game/course/WiredEvent.h"

#include "engine/data/DataRegistry.h"
#include "game/core/Logger.h"

#include <string>

namespace encore {

void WiredEvent::Register(DataRegistry& registry) {
    registry.Struct<WiredCall>("WiredCall")
        .Field("_target", &WiredCall::_target)
        .Field("_operation", &WiredCall::_operation)
        .Field("_argument", &WiredCall::_argument);
    registry.Struct<WiredEvent>("WiredEvent").Field("_calls", &WiredEvent::_calls);
}

void WiredEvent::Prepare() const {
    for (const WiredCall& call : _calls) {
        if (auto* receiver = dynamic_cast<IWiredReceiver*>(call._target.Get())) receiver->PrepareWired(call._operation, call._argument);
    }
}

void WiredEvent::Invoke() const {
    // By index over the lists as they were when invoked: a call may add listeners (they run from
    // the next invoke on), and nothing is copied, so an invoke in a running frame allocates
    // nothing. A listener runs from its own copy, as adding one may move the list.
    const std::size_t callCount = _calls.size();
    const std::size_t listenerCount = _listeners.size();
    for (std::size_t i = 0; i < callCount && i < _calls.size(); ++i) {
        const WiredCall& call = _calls[i];
        Component* target = call._target.Get();
        if (!target) continue;
        auto* receiver = dynamic_cast<IWiredReceiver*>(target);
        if (!receiver || !receiver->ReceiveWired(call._operation, call._argument)) {
            Logger::Warning("wired call to unknown operation '" + _calls[i]._operation + "'");
        }
    }
    for (std::size_t i = 0; i < listenerCount && i < _listeners.size(); ++i) {
        if (const std::function<void()> listener = _listeners[i]) listener();
    }
}

} // namespace encore
