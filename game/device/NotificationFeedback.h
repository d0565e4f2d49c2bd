// Notification styles of the taptic engine (the argument of IosVibrationManager::Notification).
#pragma once

namespace encore {

enum class NotificationFeedback : int { Success = 0, Warning = 1, Error = 2 };

} // namespace encore
