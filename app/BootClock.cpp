#include "app/BootClock.h"

#include <chrono>

namespace encore::app {

namespace {
// Set while the statics are initialised, before main runs.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
} // namespace

double SecondsSinceProcessStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

} // namespace encore::app
