// The four device ranks; the value is the graphics quality level index the rank selects.
#pragma once

namespace encore {

enum class DeviceRank : int { VERY_LOW_END = 0, LOW_END = 1, MID_END = 2, HIGH_END = 3 };

} // namespace encore
