// Test haptics: keeps every request that reached the device, in order.
#pragma once

#include "engine/platform/Haptics.h"

#include <vector>

namespace encore {

class HapticsRecording : public HapticsBackend {
public:
    void Play(HapticFeedback feedback) override { played.push_back(feedback); }
    /// The requests that passed the switch, in order.
    std::vector<HapticFeedback> played;
};

} // namespace encore
