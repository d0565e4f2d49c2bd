/*
 * Registers the data form of an event and runs it: wired calls first, then code listeners, both
 * from copies taken before the first call.
 */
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

void WiredEvent::Invoke() const {
    // Copies: a call may change the lists it came from.
    const std::vector<WiredCall> calls = _calls;
    const std::vector<std::function<void()>> listeners = _listeners;
    for (const WiredCall& call : calls) {
        Component* target = call._target.Get();
        if (!target) continue;
        auto* receiver = dynamic_cast<IWiredReceiver*>(target);
        // A component that is no receiver and one that refuses the operation end in the same
        // warning, and the loop goes on; a dead target was skipped above without one.
        if (!receiver || !receiver->ReceiveWired(call._operation, call._argument)) {
            Logger::Warning("wired call to unknown operation '" + call._operation + "'");
        }
    }
    for (const auto& listener : listeners) {
        // An empty std::function would throw when called.
        if (listener) listener();
    }
}

} // namespace encore
