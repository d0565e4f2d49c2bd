// The game's three-level logger: writes to the engine log with a coloured level tag, and only
// in debug builds (release builds stay silent).
#pragma once

#include <string_view>

namespace encore {

class Logger {
public:
    /// "<color=#0080ff>[INFO]</color> message" at the engine's Info level.
    static void Info(std::string_view message);
    /// "<color=yellow>[WARNING]</color> message" at the engine's Warning level.
    static void Warning(std::string_view message);
    /// "<color=red>[ERROR]</color> message" at the engine's Error level.
    static void Error(std::string_view message);
};

} // namespace encore
