#include "engine/scene/Log.h"

#include <cstdio>
#include <string>

namespace encore {

namespace {
Log::Sink g_sink;
bool g_quiet = false;

void DefaultSink(LogLevel level, std::string_view message) {
    if (level == LogLevel::Info && g_quiet) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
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
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

} // namespace encore
