// A timed routine: a C++20 coroutine that a component owns and the RoutineScheduler resumes in
// the routines phase of the frame. Write `Routine Blink() { co_await WaitForSeconds(0.5); ... }`
// and start it with StartRoutine(owner, Blink()). Awaiting another Routine runs it nested, in
// the same slot, and continues when it ends.
#pragma once

#include "engine/routine/Coroutine.h"
#include "engine/routine/RoutineFrameAllocator.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace encore {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        /// Set when the routine is started (a nested routine inherits its parent's).
        RoutineScheduler* scheduler = nullptr;
        /// Scheduler slot of the root routine this one runs in.
        std::uint32_t slot = 0;
        /// The routine that awaits this one, when nested.
        std::coroutine_handle<promise_type> parent;

        /// Coroutine frames come from the routine frame pool (RoutineFrameAllocator).
        static void* operator new(std::size_t bytes) { return RoutineFrameAllocator::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFrameAllocator::Release(frame, bytes); }

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        /// Suspended at birth: the scheduler (or the awaiting parent) runs it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            /// A nested routine hands control straight back to its parent.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                if (auto parent = self.promise().parent) return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        /// Logs the error; the routine then ends as if it had returned.
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(_handle, {}); }

    /// `co_await Child()` runs the child inside the awaiting routine's slot.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                promise_type& p = child.promise();
                p.scheduler = parent.promise().scheduler;
                p.slot = parent.promise().slot;
                p.parent = parent;
                return child;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{_handle};
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

} // namespace encore
