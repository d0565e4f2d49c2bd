// The engine's log: three levels, written to standard error by default; a sink can be set
// (tests capture messages, the game's own logger writes through it).
#pragma once

#include <functional>
#include <string_view>

namespace encore {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    /// Replaces the sink; an empty sink restores standard error. Returns the previous one.
    static Sink SetSink(Sink sink);
    /// Suppresses Info messages on the default sink (headless runs stay quiet).
    static void SetQuiet(bool quiet);
};

} // namespace encore
