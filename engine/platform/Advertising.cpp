/*
 * Relays availability reports from the current backend to the listeners. The backend's callback
 * captures this service, so it is cleared before the backend is replaced or the service goes away.
 */
#include "engine/platform/Advertising.h"

#include "engine/platform/AdvertisingDesktop.h"

#include <algorithm>

namespace encore {

Advertising::Advertising(Runtime& runtime) {
    (void)runtime;
    SetBackend(std::make_unique<AdvertisingDesktop>());
}

Advertising::~Advertising() {
    if (_backend) _backend->SetAvailabilityCallback({});
}

void Advertising::SetBackend(std::unique_ptr<AdvertisingBackend> backend) {
    // Ignoring null keeps _backend set after construction, which Backend() and
    // IsRewardedVideoAvailable() rely on when they dereference it.
    if (!backend) return;
    if (_backend) _backend->SetAvailabilityCallback({});
    _backend = std::move(backend);
    _backend->SetAvailabilityCallback([this](bool available) { Report(available); });
}

int Advertising::AddRewardedVideoListener(Listener listener) {
    const int id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void Advertising::RemoveRewardedVideoListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
}

void Advertising::Report(bool available) {
    // A copy: a listener may add or remove listeners while being told.
    const std::vector<Entry> listeners = _listeners;
    for (const Entry& entry : listeners) {
        // A listener removed by an earlier one during this report is skipped; one added meanwhile
        // is not in the copy and first hears the next report.
        const bool stillListening = std::any_of(_listeners.begin(), _listeners.end(),
                                                [&](const Entry& e) { return e.id == entry.id; });
        if (stillListening && entry.listener) entry.listener(available);
    }
}

} // namespace encore
