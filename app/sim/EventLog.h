// The event log of a headless session: every event-bus delivery as one JSON line
//   {"frame":120, "time":2.0000, "channel":"GameEventType", "event":"StageLoaded"}
// Lines are formatted into a fixed buffer and written straight to the stream: logging
// allocates nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace encore::app {

class EventLog {
public:
    /// Writes to `out` (not owned; nullptr: nothing is written).
    explicit EventLog(std::FILE* out) : _out(out) {}

    /// One delivery during frame `frame` (0: before the first frame), simulated `seconds`.
    void Write(std::uint64_t frame, double seconds, std::string_view channel, std::string_view event, std::int32_t value);
    /// Formats one line without its newline into `buffer`; returns its length.
    static std::size_t Format(char* buffer, std::size_t size, std::uint64_t frame, double seconds, std::string_view channel,
                              std::string_view event, std::int32_t value);

private:
    std::FILE* _out;
};

} // namespace encore::app
