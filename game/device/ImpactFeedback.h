// Impact styles of the taptic engine (the argument of IosVibrationManager::Impact).
#pragma once

namespace encore {

enum class ImpactFeedback : int { Light = 0, Medium = 1, Heavy = 2 };

} // namespace encore
