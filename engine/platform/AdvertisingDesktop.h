// Desktop advertising: no advert network, so a rewarded video is never available and no
// availability report is ever made.
#pragma once

#include "engine/platform/Advertising.h"

namespace encore {

class AdvertisingDesktop : public AdvertisingBackend {
public:
    bool RewardedVideoAvailable() const override { return false; }
    void SetAvailabilityCallback(AvailabilityChanged callback) override { (void)callback; }
};

} // namespace encore
