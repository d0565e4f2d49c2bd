#include "engine/platform/HapticsDesktop.h"

#include "engine/scene/Log.h"

#include <string>

namespace encore {

void HapticsDesktop::Play(HapticFeedback feedback) {
    ++_played;
    Log::Info("Haptics: " + std::string(HapticFeedbackName(feedback)));
}

} // namespace encore
