// What a routine can wait for: `co_await WaitForSeconds(s)` (game time), `co_await NextFrame()`,
// `co_await WaitUntil(predicate)` and `co_await handle` for another started routine. Each
// awaiter lives in the waiting coroutine's frame, so waiting allocates nothing.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineScheduler.h"

#include <utility>

namespace encore {

/// Waits `seconds` of game time (scaled by the time scale); a zero or negative wait resumes on
/// the next frame, never in the current one.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds; ///< game time, seconds

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().scheduler->SuspendForSeconds(h.promise().slot, h, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits until the routines phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().scheduler->SuspendForFrame(h.promise().slot, h); }
    void await_resume() const noexcept {}
};

/// Waits until `predicate()` is true: checked at once (true: no wait at all), then once per
/// frame in the routines phase.
template <class Predicate>
struct WaitUntil {
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    Predicate predicate;

    bool await_ready() { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().scheduler->SuspendUntil(h.promise().slot, h, &Poll, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Poll(void* self) { return static_cast<WaitUntil*>(self)->predicate(); }
};

/// `co_await StartRoutine(owner, Other())` waits until that routine has ended (finished,
/// stopped or lost its owner).
struct RoutineEndCheck {
    RoutineHandle handle;
    bool operator()() const { return !IsRoutineRunning(handle); }
};
inline WaitUntil<RoutineEndCheck> operator co_await(RoutineHandle handle) {
    return WaitUntil<RoutineEndCheck>(RoutineEndCheck{handle});
}

} // namespace encore
