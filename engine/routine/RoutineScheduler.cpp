/*
 * Runs coroutines owned by components, each in a numbered slot, and resumes them when their wait
 * is over. Start takes over the frame and runs it at once up to its first wait, where a Suspend
 * method arms the slot. Update, hooked into the Routines phase, goes through `_order` in start
 * order, asks Ready and passes the due ones to Resume. Ended, stopped and orphaned routines go
 * through Kill, which recycles the slot under a new generation, so older handles and `_order`
 * entries stop matching. `_byOwner` stays sorted by owner for lookups.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/scene/Component.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace encore {

namespace {
// Tolerance for game time sums of 1/60 s frames reaching a wait's end.
constexpr double kTimeEpsilon = 1e-7;
} // namespace

RoutineScheduler::RoutineScheduler(Runtime& runtime) : _runtime(runtime) {
    _hook = _runtime.AddHook(FramePhase::Routines, [this] { Update(); });
}

RoutineScheduler::~RoutineScheduler() {
    _runtime.RemoveHook(_hook);
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].live) Kill(i);
    }
}

// The epoch must match too: a component that still resolves but has moved to a later lifetime
// epoch no longer keeps its earlier routines alive.
bool RoutineScheduler::OwnerAlive(const Slot& slot) const {
    const auto* owner = static_cast<const Component*>(ObjectTable::Resolve(slot.owner));
    return owner && !owner->IsDestroyed() && owner->LifetimeEpoch() == slot.epoch;
}

// Sleep holds a routine back without ending it. Since wakeTime is an absolute game time, a Seconds
// wait that runs out meanwhile ends on the first pass after waking.
bool RoutineScheduler::OwnerAsleep(const Slot& slot) const {
    const auto* owner = static_cast<const Component*>(ObjectTable::Resolve(slot.owner));
    return owner && owner->GetNode().AsleepInHierarchy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner.IsDestroyed() || !owner.GetNode().ActiveInHierarchy()) {
        Log::Warning("Routine: not started, its owner component is destroyed or its node '" +
                     owner.GetNode().Name() + "' is inactive");
        return {};
    }
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        // The free list and the start order hold no more than every slot (and a stale entry or
        // two): with that room, routines that end and start in a running frame allocate nothing.
        _free.reserve(_slots.capacity());
        _order.reserve(_slots.capacity() + kStaleOrderRoom);
        _byOwner.reserve(_slots.capacity());
    }
    Slot& slot = _slots[index];
    slot.root = routine.Release();
    slot.leaf = slot.root;
    slot.owner = owner.Handle();
    slot.epoch = owner.LifetimeEpoch();
    slot.wait = Wait::None;
    slot.live = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.root.promise().scheduler = this;
    slot.root.promise().slot = index;
    ++_live;
    _byOwner.insert(std::lower_bound(_byOwner.begin(), _byOwner.end(), slot.owner, OwnerBefore), Owned{slot.owner, index});
    const RoutineHandle handle{index, slot.generation};
    _order.push_back(Entry{index, slot.generation});
    // Runs the body before Start returns, so a routine that never waits is already killed and its
    // handle stale. `slot` must not be used after this call, as `_slots` may have grown.
    Resume(index);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.Empty() || handle.slot >= _slots.size()) return;
    Slot& slot = _slots[handle.slot];
    if (!slot.live || slot.generation != handle.generation) return;
    // A routine can stop itself, directly or through code it calls. Destroying a coroutine that is
    // not suspended is undefined behaviour, so only a flag is set, and Resume kills the slot once
    // control is back.
    if (slot.running) {
        slot.stopRequested = true;
    } else {
        Kill(handle.slot);
    }
}

// Goes over the slots and not `_byOwner`, because Kill erases from that list and would invalidate
// an iterator into it.
void RoutineScheduler::StopAll(const Component& owner) {
    const ObjectHandle h = owner.Handle();
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.live || slot.owner != h) continue;
        if (slot.running) {
            slot.stopRequested = true;
        } else {
            Kill(i);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Empty() || handle.slot >= _slots.size()) return false;
    const Slot& slot = _slots[handle.slot];
    return slot.live && slot.generation == handle.generation && !slot.stopRequested && OwnerAlive(slot);
}

std::size_t RoutineScheduler::RunningCount() const { return _live; }

bool RoutineScheduler::HasRoutines(const Component& owner) const {
    if (_live == 0) return false;
    const ObjectHandle h = owner.Handle();
    for (auto it = std::lower_bound(_byOwner.begin(), _byOwner.end(), h, OwnerBefore); it != _byOwner.end() && it->owner == h; ++it) {
        const Slot& slot = _slots[it->slot];
        if (slot.live && !slot.stopRequested && OwnerAlive(slot)) return true;
    }
    return false;
}

bool RoutineScheduler::Ready(Slot& slot) const {
    switch (slot.wait) {
    case Wait::Frame:
        return _runtime.frameCount > slot.armedFrame;
    case Wait::Seconds:
        // The frame test makes even a wait of 0 seconds last until a later frame. The tolerance
        // matters for sums: thirty steps of 1/60 may add up to just under 0.5, which would
        // otherwise cost a 31st frame.
        return _runtime.frameCount > slot.armedFrame && _runtime.gameTime + kTimeEpsilon >= slot.wakeTime;
    case Wait::Poll:
        return _runtime.frameCount > slot.armedFrame && slot.poll(slot.pollContext);
    case Wait::None:
        break;
    }
    return false;
}

void RoutineScheduler::Update() {
    const std::size_t count = _order.size(); // routines started during this pass wait for the next
    // Walks by index and copies the entry, because a resumed routine may start another and make
    // `_order` reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = _order[i];
        Slot& slot = _slots[entry.slot];
        if (!slot.live || slot.generation != entry.generation) continue;
        if (!OwnerAlive(slot)) {
            Kill(entry.slot);
            continue;
        }
        if (!OwnerAsleep(slot) && Ready(slot)) Resume(entry.slot);
    }
    std::erase_if(_order, [this](const Entry& e) {
        const Slot& slot = _slots[e.slot];
        return !slot.live || slot.generation != e.generation;
    });
}

// Resumes a routine without waiting for frameCount to advance or checking whether its owner
// sleeps. Only a Frame wait, or a Poll wait whose condition holds, counts as over; a Seconds wait
// is left alone.
bool RoutineScheduler::ReplayFrame(RoutineHandle handle) {
    if (!IsRunning(handle)) return false;
    Slot& slot = _slots[handle.slot];
    if (slot.running) return false;
    const bool over = slot.wait == Wait::Frame || (slot.wait == Wait::Poll && slot.poll(slot.pollContext));
    if (!over) return false;
    Resume(handle.slot);
    return true;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    {
        Slot& slot = _slots[index];
        slot.wait = Wait::None;
        slot.running = true;
        std::coroutine_handle<> leaf = slot.leaf;
        leaf.resume(); // may start other routines: `_slots` can grow, so re-fetch below
    }
    Slot& slot = _slots[index];
    slot.running = false;
    // A wait of None here means the coroutine suspended without arming the slot, so nothing could
    // wake it again. The other cases are a finished body, a stop requested while it ran and an
    // owner lost meanwhile.
    if (slot.root.done() || slot.stopRequested || !OwnerAlive(slot) || slot.wait == Wait::None) Kill(index);
}

// Destroying the root is enough for nested routines: a child awaited as a temporary lives in its
// parent's frame, and its Routine destructor frees the child's frame in turn.
void RoutineScheduler::Kill(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.live) return;
    Routine::Handle root = slot.root;
    slot.root = {};
    slot.leaf = {};
    slot.live = false;
    slot.wait = Wait::None;
    slot.poll = nullptr;
    slot.pollContext = nullptr;
    ++slot.generation;
    // Generation 0 marks an empty handle, so the counter skips it when it wraps.
    if (slot.generation == 0) slot.generation = 1;
    --_live;
    for (auto it = std::lower_bound(_byOwner.begin(), _byOwner.end(), slot.owner, OwnerBefore); it != _byOwner.end() && it->owner == slot.owner; ++it) {
        if (it->slot == index) {
            _byOwner.erase(it);
            break;
        }
    }
    _free.push_back(index);
    // Last: the frame's destructors may start or stop routines themselves.
    if (root) root.destroy();
}

void RoutineScheduler::Arm(std::uint32_t index, std::coroutine_handle<> leaf, Wait wait) {
    Slot& slot = _slots[index];
    // The leaf is the innermost routine that waits, so Resume continues there and not at the root.
    slot.leaf = leaf;
    slot.wait = wait;
    slot.armedFrame = _runtime.frameCount;
}

void RoutineScheduler::SuspendForSeconds(std::uint32_t slot, std::coroutine_handle<> leaf, double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0; // negative and NaN waits end on the next frame
    Arm(slot, leaf, Wait::Seconds);
    _slots[slot].wakeTime = _runtime.gameTime + seconds;
}

void RoutineScheduler::SuspendForFrame(std::uint32_t slot, std::coroutine_handle<> leaf) {
    Arm(slot, leaf, Wait::Frame);
}

void RoutineScheduler::SuspendUntil(std::uint32_t slot, std::coroutine_handle<> leaf, bool (*poll)(void*),
                                    void* context) {
    Arm(slot, leaf, Wait::Poll);
    _slots[slot].poll = poll;
    _slots[slot].pollContext = context;
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return Runtime::Get().GetService<RoutineScheduler>().Start(owner, std::move(routine));
}

// Takes the handle by reference and clears it even when there is no runtime or scheduler to ask.
void StopRoutine(RoutineHandle& handle) {
    if (Runtime* rt = Runtime::Current()) {
        if (auto* scheduler = rt->FindService<RoutineScheduler>()) scheduler->Stop(handle);
    }
    handle = {};
}

void StopAllRoutines(const Component& owner) {
    if (Runtime* rt = Runtime::Current()) {
        if (auto* scheduler = rt->FindService<RoutineScheduler>()) scheduler->StopAll(owner);
    }
}

bool IsRoutineRunning(RoutineHandle handle) {
    Runtime* rt = Runtime::Current();
    auto* scheduler = rt ? rt->FindService<RoutineScheduler>() : nullptr;
    return scheduler && scheduler->IsRunning(handle);
}

} // namespace encore
