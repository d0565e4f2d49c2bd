/*
 * Turns an exception that escapes a routine into a log entry, so it does not reach the code that
 * resumed it.
 */
#include "engine/routine/Routine.h"

#include "engine/scene/Log.h"

#include <exception>
#include <string>

namespace encore {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrowing works because the coroutine calls this while the exception is still being
        // handled.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine: an exception ended the routine: ") + e.what());
    } catch (...) {
        Log::Error("Routine: an unknown exception ended the routine");
    }
}

} // namespace encore
