// The game's wrapper of the iPhone taptic engine: notification, impact and selection feedback.
// This build carries no taptic bridge, so every call does nothing and IsIos() / IsSupport() are
// false outside an iPhone build; the upgrade shop and the developer views call Impact(Medium).
#pragma once

#include "game/device/ImpactFeedback.h"
#include "game/device/NotificationFeedback.h"

namespace encore {

class IosVibrationManager {
public:
    static void Notification(NotificationFeedback feedback);
    static void Impact(ImpactFeedback feedback);
    static void Selection();
    /// True only in an iPhone build.
    static bool IsIos();
    /// True when the device has a taptic engine the game can reach.
    static bool IsSupport();

    /// The native entry points of the taptic bridge (none in this build: they do nothing).
    static void _tapticNotification(int type);
    static void _tapticImpact(int style);
    static void _tapticSelection();
    static bool _isSupportTaptic();
};

} // namespace encore
