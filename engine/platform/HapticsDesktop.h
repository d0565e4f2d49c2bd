// Desktop haptics: there is no vibrator, so each request is counted and written to the info log
// ("Haptics: MediumImpact").
#pragma once

#include "engine/platform/Haptics.h"

namespace encore {

class HapticsDesktop : public HapticsBackend {
public:
    void Play(HapticFeedback feedback) override;
    /// Requests played so far.
    int PlayedCount() const { return _played; }

private:
    int _played = 0;
};

} // namespace encore
