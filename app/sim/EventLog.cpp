/*
 * Turns one event delivery into one JSON line; Write does nothing without a stream, otherwise it
 * has Format fill a stack buffer, adds the newline and writes the bytes.
 */
#include "app/sim/EventLog.h"

#include <algorithm>

namespace encore::app {

std::size_t EventLog::Format(char* buffer, std::size_t size, std::uint64_t frame, double seconds, std::string_view channel,
                             std::string_view event, std::int32_t value) {
    // Names come from the game's own enumerations (letters only); a number outside them is
    // written as its value.
    int n = event.empty()
                ? std::snprintf(buffer, size, "{\"frame\":%llu, \"time\":%.4f, \"channel\":\"%.*s\", \"event\":%d}",
                                static_cast<unsigned long long>(frame), seconds, static_cast<int>(channel.size()),
                                channel.data(), static_cast<int>(value))
                : std::snprintf(buffer, size, "{\"frame\":%llu, \"time\":%.4f, \"channel\":\"%.*s\", \"event\":\"%.*s\"}",
                                static_cast<unsigned long long>(frame), seconds, static_cast<int>(channel.size()),
                                channel.data(), static_cast<int>(event.size()), event.data());
    if (n < 0) return 0;
    // snprintf reports the length the full text would need, so a cut line is clamped to what the
    // buffer holds; size must be at least 1.
    return std::min(static_cast<std::size_t>(n), size - 1);
}

void EventLog::Write(std::uint64_t frame, double seconds, std::string_view channel, std::string_view event, std::int32_t value) {
    if (!_out) return;
    char line[256];
    // The spare byte leaves room for the newline, which replaces the terminating zero: at most 254
    // characters plus the newline are written.
    const std::size_t n = Format(line, sizeof line - 1, frame, seconds, channel, event, value);
    line[n] = '\n';
    std::fwrite(line, 1, n + 1, _out);
}

} // namespace encore::app
