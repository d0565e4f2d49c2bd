// The engine's log: three levels, written to standard error by default; a sink can be set
// (tests capture messages, the game's own logger writes through it). Messages may carry colour
// markup (`<color=red>…</color>`, `<color=#0080ff>…</color>`): on a terminal it becomes colour
// escapes, anywhere else it is dropped, so a log file or a pipe reads as plain text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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
    /// Number of Error messages written since the process started (commands that must fail
    /// when something went wrong on the way, like `sim`, compare it before and after).
    static std::uint64_t ErrorCount();
    /// The latest Error message (empty when none was written).
    static const std::string& LatestError();
    /// `message` as the console shows it: colour markup as terminal escapes when `terminal`,
    /// else removed.
    static std::string ForConsole(std::string_view message, bool terminal);
};

} // namespace encore
