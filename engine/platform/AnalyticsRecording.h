// Test analytics: keeps every call in order.
#pragma once

#include "engine/platform/Analytics.h"

#include <vector>

namespace encore {

class AnalyticsRecording : public AnalyticsBackend {
public:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    /// Calls received, in order.
    std::vector<AnalyticsEvent> events;
};

} // namespace encore
