// The game's entry point for haptic feedback: course objects, the character and the windows ask
// for a typed feedback here, and the platform's haptics service plays it while its global switch
// is on. The switch follows SaveData.HapticEnabled (set at launch and by the settings toggle).
#pragma once

#include "engine/platform/Haptics.h"

namespace encore {

class Vibration {
public:
    /// Asks the haptics service of the live runtime for `feedback` (dropped while switched off
    /// or outside a runtime).
    static void Play(HapticFeedback feedback);
    /// Sets the service's global switch.
    static void SetHapticsActive(bool active);
    /// The service's global switch (false outside a runtime).
    static bool HapticsActive();
};

} // namespace encore
