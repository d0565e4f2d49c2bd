/*
 * Passes each message to the set sink, or to standard error when there is none, and keeps a count
 * and the text of errors on the way. Only the default sink turns colour markup into escapes or
 * strips it; a set sink gets the message with its markup. The state is global to the process and
 * has no locking of its own.
 */
#include "engine/scene/Log.h"

#include <cstdio>
#include <string>

#include <unistd.h> // isatty: colours only on a terminal

namespace encore {

namespace {
Log::Sink g_sink;
bool g_quiet = false;
std::uint64_t g_errorCount = 0;
std::string g_latestError;

void DefaultSink(LogLevel level, std::string_view message) {
    if (level == LogLevel::Info && g_quiet) return;
    // Asked once, on the first message that gets this far, and kept for the rest of the process.
    static const bool terminal = ::isatty(2) == 1;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    if (message.find("<color=") == std::string_view::npos) {
        // Plain text (nearly every line, a haptic's in a running frame too) goes out as it is,
        // without a copy on the heap.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
        return;
    }
    const std::string text = Log::ForConsole(message, terminal);
    std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}

int ConsoleHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The terminal escape that starts a colour given by name or as #rrggbb; empty when unknown.
std::string ConsoleColourEscape(std::string_view colour) {
    struct Named {
        std::string_view name;
        const char* escape;
    };
    static constexpr Named kNames[] = {{"black", "\x1b[30m"}, {"red", "\x1b[31m"},     {"green", "\x1b[32m"},
                                       {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},    {"magenta", "\x1b[35m"},
                                       {"cyan", "\x1b[36m"},   {"white", "\x1b[37m"},   {"orange", "\x1b[38;5;208m"},
                                       {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"}};
    for (const Named& n : kNames) {
        if (colour == n.name) return n.escape;
    }
    if (colour.size() == 7 && colour[0] == '#') {
        int channel[3];
        for (int i = 0; i < 3; ++i) {
            // Two digits make one channel: in #0080ff the pairs 00, 80 and ff give 0, 8 * 16 + 0 =
            // 128 and 255.
            const int hi = ConsoleHexDigit(colour[1 + 2 * i]), lo = ConsoleHexDigit(colour[2 + 2 * i]);
            if (hi < 0 || lo < 0) return {};
            channel[i] = hi * 16 + lo;
        }
        return "\x1b[38;2;" + std::to_string(channel[0]) + ";" + std::to_string(channel[1]) + ";" +
               std::to_string(channel[2]) + "m";
    }
    return {};
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Booked before the sink is chosen, so errors count even when a set sink swallows them.
    if (level == LogLevel::Error) {
        ++g_errorCount;
        g_latestError.assign(message);
    }
    if (g_sink) {
        g_sink(level, message);
    } else {
        DefaultSink(level, message);
    }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

Log::Sink Log::SetSink(Sink sink) {
    // Moved out first, so the caller can hand the old sink back later to restore it.
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

std::uint64_t Log::ErrorCount() { return g_errorCount; }

const std::string& Log::LatestError() { return g_latestError; }

std::string Log::ForConsole(std::string_view message, bool terminal) {
    constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    std::string out;
    out.reserve(message.size());
    int open = 0;
    std::size_t i = 0;
    while (i < message.size()) {
        if (message.substr(i, kOpen.size()) == kOpen) {
            const std::size_t end = message.find('>', i + kOpen.size());
            // A tag without its closing bracket is no markup: it falls through and is copied as
            // text.
            if (end != std::string_view::npos) {
                const std::string escape = ConsoleColourEscape(message.substr(i + kOpen.size(), end - i - kOpen.size()));
                // An unknown colour switches to the default foreground and still counts as open,
                // so its closing tag is removed too.
                if (terminal) out += escape.empty() ? "\x1b[39m" : escape;
                ++open;
                i = end + 1;
                continue;
            }
        }
        // A closing tag with nothing open stays in the text as it was written.
        if (open > 0 && message.substr(i, kClose.size()) == kClose) {
            if (terminal) out += "\x1b[0m";
            --open;
            i += kClose.size();
            continue;
        }
        out += message[i++];
    }
    // Colour left open by the message would otherwise run on into the next lines of the terminal.
    if (terminal && open > 0) out += "\x1b[0m";
    return out;
}

} // namespace encore
