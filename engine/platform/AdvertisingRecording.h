// Test advertising: availability set by hand; each change is reported like a network would, and
// the availability questions are counted.
#pragma once

#include "engine/platform/Advertising.h"

namespace encore {

class AdvertisingRecording : public AdvertisingBackend {
public:
    bool RewardedVideoAvailable() const override {
        ++_queries;
        return _available;
    }
    void SetAvailabilityCallback(AvailabilityChanged callback) override { _callback = std::move(callback); }

    /// Sets the availability and reports it (every call reports, as a network reports each load).
    void SetAvailable(bool available) {
        _available = available;
        if (_callback) _callback(available);
    }
    /// Times RewardedVideoAvailable was asked.
    int Queries() const { return _queries; }

private:
    AvailabilityChanged _callback;
    bool _available = false;
    mutable int _queries = 0;
};

} // namespace encore
