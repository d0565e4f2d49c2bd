/*
 * Forwards each request to the Haptics service of the current runtime, looked up anew on every
 * call, so no pointer is kept from one runtime to the next.
 */
#include "game/device/Vibration.h"

#include "engine/scene/Runtime.h"

namespace encore {

void Vibration::Play(HapticFeedback feedback) {
    if (Runtime* runtime = Runtime::Current()) runtime->GetService<Haptics>().Play(feedback);
}

void Vibration::SetHapticsActive(bool active) {
    if (Runtime* runtime = Runtime::Current()) runtime->GetService<Haptics>().SetEnabled(active);
}

bool Vibration::HapticsActive() {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->GetService<Haptics>().Enabled();
}

} // namespace encore
