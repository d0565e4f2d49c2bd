// Runs the timed routines of one runtime: starts them (synchronously up to their first wait),
// resumes them in the routines phase of the frame when their wait is over and their owner's node
// is awake, and ends them with their owner component: when it is destroyed or its node is
// deactivated. Waiting routines cost no allocation per frame; only the coroutine frame is
// allocated, once, at start.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Coroutine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace encore {

class Component;

class RoutineScheduler final : public Service {
public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` owned by `owner` and runs it at once up to its first wait. A routine for
    /// a destroyed component or one on an inactive node does not run (empty handle, warning).
    RoutineHandle Start(Component& owner, Routine routine);
    /// Ends the routine (its frame is released; it never resumes). Stopping the routine that is
    /// running right now ends it at its next wait.
    void Stop(RoutineHandle handle);
    /// Ends every routine `owner` started.
    void StopAll(const Component& owner);
    /// True while the routine has not finished, been stopped or lost its owner.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines alive right now.
    std::size_t RunningCount() const;
    /// True while `owner` has a routine alive (running or waiting).
    bool HasRoutines(const Component& owner) const;

    /// The routines phase: resumes every routine whose wait is over, in start order.
    void Update();
    /// For a catch-up that replays the frames its owner slept through one by one: does with the
    /// routine what the routines phase of the next replayed frame would have done, its owner's
    /// sleep aside — resumes it when it waits for a frame, or for a condition true now. A wait
    /// for game time is not replayed. True when it resumed.
    bool ReplayFrame(RoutineHandle handle);

    // --- used by the awaitables (RoutineWaits.h) -------------------------------------------
    /// Resumes `leaf` on a later frame once `seconds` of game time have passed.
    void SuspendForSeconds(std::uint32_t slot, std::coroutine_handle<> leaf, double seconds);
    /// Resumes `leaf` on the next frame.
    void SuspendForFrame(std::uint32_t slot, std::coroutine_handle<> leaf);
    /// Resumes `leaf` on the first later frame at which `poll(context)` is true. `context` must
    /// live as long as the wait (awaiters keep it in the coroutine frame).
    void SuspendUntil(std::uint32_t slot, std::coroutine_handle<> leaf, bool (*poll)(void*), void* context);

private:
    enum class Wait : std::uint8_t { None, Frame, Seconds, Poll };
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf; // innermost suspended routine of the slot
        ObjectHandle owner;
        std::uint32_t epoch = 0;
        std::uint32_t generation = 1;
        Wait wait = Wait::None;
        std::uint64_t armedFrame = 0; // frame in which the wait began: never resumes in it
        double wakeTime = 0.0;        // game time, seconds
        bool (*poll)(void*) = nullptr;
        void* pollContext = nullptr;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    bool OwnerAlive(const Slot& slot) const;
    /// The owner's node sleeps: the routine waits (its wait is checked again once it wakes).
    bool OwnerAsleep(const Slot& slot) const;
    bool Ready(Slot& slot) const;
    void Resume(std::uint32_t index);
    void Kill(std::uint32_t index);
    void Arm(std::uint32_t index, std::coroutine_handle<> leaf, Wait wait);

    Runtime& _runtime;
    int _hook = 0;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<Entry> _order; // start order; stale entries are dropped after each update
    struct Owned {
        ObjectHandle owner;
        std::uint32_t slot;
    };
    /// The live slots by owner (handle order), so that asking about one owner reads its own.
    std::vector<Owned> _byOwner;
    static bool OwnerBefore(const Owned& a, const ObjectHandle& b) {
        return a.owner.index != b.index ? a.owner.index < b.index : a.owner.generation < b.generation;
    }
    static constexpr std::size_t kStaleOrderRoom = 16;
    std::size_t _live = 0;
};

/// Starts a routine on the runtime's scheduler (see RoutineScheduler::Start).
RoutineHandle StartRoutine(Component& owner, Routine routine);
/// Stops the routine and empties the handle.
void StopRoutine(RoutineHandle& handle);
/// Stops every routine of `owner`.
void StopAllRoutines(const Component& owner);
/// True while the routine runs.
bool IsRoutineRunning(RoutineHandle handle);

} // namespace encore
