/*
 * Sends the three log levels through one helper, which drops the message outside debug builds and
 * otherwise writes tag, space and message as a single engine log line.
 */
#include "game/core/Logger.h"

#include "engine/scene/BuildInfo.h"
#include "engine/scene/Log.h"

#include <string>

namespace encore {

namespace {
void WriteTagged(LogLevel level, std::string_view tag, std::string_view message) {
    if (!BuildInfo::IsDebugBuild()) return;
    std::string line;
    // The 1 is for the space between tag and message, so the appends need no further allocation.
    line.reserve(tag.size() + 1 + message.size());
    line.append(tag).append(" ").append(message);
    Log::Write(level, line);
}
} // namespace

void Logger::Info(std::string_view message) { WriteTagged(LogLevel::Info, "<color=#0080ff>[INFO]</color>", message); }
void Logger::Warning(std::string_view message) {
    WriteTagged(LogLevel::Warning, "<color=yellow>[WARNING]</color>", message);
}
void Logger::Error(std::string_view message) { WriteTagged(LogLevel::Error, "<color=red>[ERROR]</color>", message); }

} // namespace encore
