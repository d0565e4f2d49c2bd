/*
 * Passes typed feedback to the native taptic functions only when IsSupport allows it. Here the
 * support query returns false, so the three public feedback calls stop at that check and do not
 * reach their stubs.
 */
#include "game/device/IosVibrationManager.h"

#include "engine/scene/BuildInfo.h"

namespace encore {

bool IosVibrationManager::IsIos() { return BuildInfo::Platform() == PlatformKind::IPhone; }

// The platform is tested first, so the native query runs only on an iPhone.
bool IosVibrationManager::IsSupport() { return IsIos() && _isSupportTaptic(); }

void IosVibrationManager::Notification(NotificationFeedback feedback) {
    if (IsSupport()) _tapticNotification(static_cast<int>(feedback));
}

void IosVibrationManager::Impact(ImpactFeedback feedback) {
    if (IsSupport()) _tapticImpact(static_cast<int>(feedback));
}

void IosVibrationManager::Selection() {
    if (IsSupport()) _tapticSelection();
}

// No taptic bridge is linked into this build.
void IosVibrationManager::_tapticNotification(int) {}
void IosVibrationManager::_tapticImpact(int) {}
void IosVibrationManager::_tapticSelection() {}
bool IosVibrationManager::_isSupportTaptic() { return false; }

} // namespace encore
