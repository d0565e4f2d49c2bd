// The tween engine's records and frame: the record pool, the update of every playing tween in
// creation order, and the controls (kill, complete, rewind) of every kind.
#include "engine/tween/TweenManager.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace encore {

TweenManager::TweenManager(Runtime& runtime) : _runtime(runtime) {
    // Release keeps a finished tween's path lists only while the size is below this capacity, so
    // the reservation also caps how many spares are held.
    _sparePaths.reserve(32);
    _catchUpRoots.reserve(kCatchUpRoots); // pieces woken in one frame
    _missed.reserve(kMissedRuns);         // frame times missed while something sleeps
    // A few path lists up front: the runner's first turns find them instead of the heap.
    _sparePaths.resize(kSparePathLists);
    for (PathLists& spare : _sparePaths) {
        spare.waypoints.reserve(kSparePathPoints);
        spare.pathPoints.reserve(kSparePathSamples);
        spare.pathLength.reserve(kSparePathSamples);
    }
    _spareChildren.resize(kSpareChildLists / 2);
    for (std::vector<Child>& list : _spareChildren) list.reserve(kSpareChildCapacity);
    // Reserved above the size on purpose: the free slots are the room Release has for handing
    // child lists back without growing the outer vector.
    _spareChildren.reserve(kSpareChildLists);
    _hook = _runtime.AddHook(FramePhase::Tweens, [this] { Update(); });
}

// The hook's lambda holds this, so it must be gone before the members are destroyed.
TweenManager::~TweenManager() { _runtime.RemoveHook(_hook); }

TweenManager& TweenManager::Get() { return Runtime::Get().GetService<TweenManager>(); }

TweenManager* TweenManager::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindService<TweenManager>() : nullptr;
}

// --- records ---------------------------------------------------------------------------------

TweenManager::Record* TweenManager::Find(Tween tween) {
    // Generation 0 belongs to the empty handle; records start at 1 and skip 0 when the counter
    // wraps, so an empty handle matches no record.
    if (tween._generation == 0 || tween._index >= _recordCount) return nullptr;
    Record& r = Rec(tween._index);
    // A kill raises the generation, so a handle from an earlier use of this slot fails the
    // comparison even after the slot is live again.
    return r.live && r.generation == tween._generation ? &r : nullptr;
}

std::uint32_t TweenManager::Allocate(Kind kind) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = _recordCount++;
        // With 256 records to a block, index 255 still lies in block 0, while index 256 shifts to
        // 1 and opens a second block. Blocks are held by pointer, so growing _blocks leaves
        // existing Record references valid.
        if ((index >> kBlockBits) >= _blocks.size()) {
            _blocks.push_back(std::make_unique<Block>());
            Block& b = *_blocks.back();
            for (std::uint32_t i = 0; i < kBlockSize; ++i) b.records[i].extra = &b.extras[i];
            // No list of record indices holds more than every record: sized with the pool, releasing,
            // retiring, parking and waking never grow one in a running frame.
            const std::size_t records = _blocks.size() * kBlockSize;
            for (std::vector<std::uint32_t>* list : {&_free, &_roots, &_retired, &_parked, &_moving, &_merged}) list->reserve(records);
        }
    }
    Record& r = Rec(index);
    // Reset every setting but keep the generation and the extra data (cleared on release, its
    // vectors keep their capacity).
    const std::uint32_t generation = r.generation;
    // Assigning a fresh Record would null this pointer, which is wired only once, when the block
    // is made.
    Extra* extra = r.extra;
    r = Record{};
    r.generation = generation;
    r.extra = extra;
    r.kind = kind;
    r.live = true;
    // Callback records get no serial and no place in _roots, so Update does not visit them itself;
    // Release reaches them through the child list of their sequence.
    if (kind != Kind::Callback) {
        r.extra->serial = _nextSerial++;
        _roots.push_back(index);
        ++_liveRoots;
    }
    return index;
}

void TweenManager::Release(std::uint32_t index) {
    Record& r = Rec(index);
    // Makes a second release a no-op; otherwise the index could enter _free twice and be handed to
    // two tweens. Allocate clears the mark by resetting the record.
    if (r.pooled) return;
    r.pooled = true;
    if (r.live) {
        r.live = false;
        if (++r.generation == 0) r.generation = 1;
    }
    for (const Child& c : r.extra->children) Release(c.index);
    r.extra->children.clear();
    // Without a free slot the list stays with this record, cleared but with its capacity, and
    // serves the record's next use.
    if (r.extra->children.capacity() > 0 && _spareChildren.size() < _spareChildren.capacity()) {
        _spareChildren.push_back(std::move(r.extra->children));
        r.extra->children.clear();
    }
    if ((r.extra->pathPoints.capacity() > 0 || r.extra->waypoints.capacity() > 0) && _sparePaths.size() < _sparePaths.capacity()) {
        PathLists& spare = _sparePaths.emplace_back();
        spare.waypoints = std::move(r.extra->waypoints);
        spare.pathPoints = std::move(r.extra->pathPoints);
        spare.pathLength = std::move(r.extra->pathLength);
        spare.waypoints.clear();
        spare.pathPoints.clear();
        spare.pathLength.clear();
    }
    r.extra->waypoints.clear();
    r.extra->pathPoints.clear();
    r.extra->pathLength.clear();
    // Dropping the functions now frees whatever they captured, instead of holding it until the
    // slot is reused.
    r.extra->get = nullptr;
    r.set = nullptr;
    Extra& x = *r.extra;
    x.onStart = x.onUpdate = x.onStepComplete = x.onComplete = x.onKill = nullptr;
    x.pathOptions = PathOptions{};
    _free.push_back(index);
}

void TweenManager::Fire(const std::function<void()>& callback) {
    if (callback) callback();
}

void TweenManager::Fire(const Record& r, std::function<void()> Extra::*which) {
    if (r.hasCallbacks) Fire(r.extra->*which);
}

bool TweenManager::TargetGone(const Record& r) const {
    return r.hasTarget && ObjectTable::Resolve(r.target) == nullptr;
}

Node* TweenManager::TargetNode(const Record& r) const {
    return r.hasTarget ? static_cast<Node*>(ObjectTable::Resolve(r.target)) : nullptr;
}

double TweenManager::LoopDuration(const Record& r) const {
    switch (r.kind) {
    case Kind::Value:
        return r.duration;
    case Kind::Sequence:
        return r.seqDuration;
    case Kind::Callback:
        break;
    }
    return 0.0;
}

// Leaves the delay out: a 2 s loop played 3 times gives 6, a loop count of 0 is treated as 1, and
// a negative count gives infinity.
double TweenManager::FullDuration(const Record& r) const {
    if (r.kind == Kind::Callback) return 0.0;
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return LoopDuration(r) * std::max(r.loops, 1);
}

// --- updating ------------------------------------------------------------------------------------

void TweenManager::Update() {
    if (_parkPending || _unparkPending) ApplySleep();
    _updating = true;
    const std::size_t count = _roots.size(); // tweens created during this pass start next frame
    // Goes by position because a callback may create tweens, which push onto _roots and can move
    // its storage. Kills only mark records, so positions hold until the sweep.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _roots[i];
        Record& r = Rec(index);
        if (!r.live || r.nested) continue;
        // A moving value tween checks its target while it updates (one look-up per frame).
        const bool moving = r.kind == Kind::Value && r.playing && !r.complete && r.delayElapsed >= r.delay;
        // Covers sequences and tweens that are paused, delayed or complete, so losing the target
        // ends them even when nothing would move them.
        if (!moving && TargetGone(r)) {
            KillIndex(index, false);
            continue;
        }
        if (!r.playing || r.complete) continue;
        const double dt = r.unscaled ? _runtime.unscaledDeltaTime : _runtime.deltaTime;
        if (moving) {
            // Past its delay, a value tween goes straight to its new time (as Advance and Goto
            // take it there).
            const bool wasBusy = r.busy;
            // Goto is bypassed, so the busy mark is set by hand. While it is set, CompleteIndex
            // and RewindIndex return at once, which keeps a callback from moving the record in the
            // middle of its own update.
            r.busy = true;
            GotoValue(index, r.elapsed + (dt >= 0.0 ? dt : 0.0));
            r.busy = wasBusy;
        } else {
            Advance(index, dt);
        }
        // Callbacks may have killed the record already, hence the check of live; a target found
        // lost during the move is acted on only now, after the update has unwound.
        if (r.live && (r.targetLost || (r.complete && r.autoKill))) KillIndex(index, false);
    }
    _updating = false;
    if (_sweepRoots) {
        _sweepRoots = false;
        // Removal keeps the remaining roots in creation order. Nested records leave the list
        // without being released, since the sequence that holds them releases them as its
        // children.
        std::erase_if(_roots, [this](std::uint32_t index) {
            Record& r = Rec(index);
            if (!r.live) {
                if (!r.nested) Release(index);
                return true;
            }
            return r.nested;
        });
    }
    if (!_parked.empty()) {
        const float scaled = _runtime.deltaTime, unscaled = _runtime.unscaledDeltaTime;
        // Compares exactly, so a replay can add the very same times. Phases of 0.016, 0.016 and
        // 0.033 become two runs, with counts 2 and 1; a change in either clock starts a new run.
        if (!_missed.empty() && _missed.back().scaled == scaled && _missed.back().unscaled == unscaled) {
            ++_missed.back().count;
        } else {
            _missed.push_back(PhaseTimes{scaled, unscaled, 1});
        }
    }
    ++_passes;
    if (_parkPending || _unparkPending) ApplySleep(); // changes made by this phase's callbacks
}

void TweenManager::Advance(std::uint32_t index, double dt) {
    Record& r = Rec(index);
    // Written as a negated test so that NaN becomes 0 as well as negative steps.
    if (!(dt >= 0.0)) dt = 0.0;
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += dt;
        // Example: delay 0.5, waited 0.49, step 0.03. The wait reaches 0.52, the surplus 0.02 goes
        // to the tween, and delayElapsed is pinned to 0.5. A sum short by no more than the
        // tolerance also counts as done, with the surplus clamped to 0.
        if (r.delayElapsed + kTimeEpsilon < r.delay) return;
        dt = std::max(0.0, r.delayElapsed - r.delay);
        r.delayElapsed = r.delay;
    }
    Goto(index, r.elapsed + dt);
}

void TweenManager::Goto(std::uint32_t index, double t) {
    Record& r = Rec(index);
    const bool wasBusy = r.busy;
    r.busy = true;
    if (r.kind == Kind::Sequence) {
        GotoSequence(index, t);
    } else if (r.kind == Kind::Value) {
        GotoValue(index, t);
    }
    // Restores the earlier mark rather than clearing it, so an inner call does not unlock a record
    // whose outer update is still running.
    r.busy = wasBusy;
}

void TweenManager::Start(Record& r) {
    // Start values are not read from a destroyed target, yet the record still counts as started
    // and OnStart runs.
    if (!TargetGone(r)) Capture(r);
    r.started = true;
    Fire(r, &Extra::onStart);
}

// --- control -----------------------------------------------------------------------------------

void TweenManager::KillIndex(std::uint32_t index, bool complete) {
    Record& r = Rec(index);
    if (!r.live || r.nested) return;
    if (complete && !r.complete) {
        const bool autoKill = r.autoKill;
        // Keeps CompleteIndex from killing the record itself, so the kill below does it.
        r.autoKill = false;
        CompleteIndex(index);
        r.autoKill = autoKill;
        // OnComplete may have killed the tween, or CompleteIndex found its target gone.
        if (!r.live) return;
    }
    // Marked dead before OnKill runs: the callback sees an inactive handle, and a kill from inside
    // it returns early, so OnKill fires once. The index stays in its list until a later sweep.
    r.live = false;
    if (++r.generation == 0) r.generation = 1;
    --_liveRoots;
    _sweepRoots = true;
    if (r.parked) _unparkPending = true; // released with the records put back
    RetireChildren(r);
    // Callbacks are released with the record after the pass (one may be running right now).
    Fire(r, &Extra::onKill);
}

// Invalidates the handles of all descendants without firing their OnKill. The records stay
// allocated until Release walks the same child lists.
void TweenManager::RetireChildren(Record& r) {
    for (const Child& c : r.extra->children) {
        Record& child = Rec(c.index);
        if (!child.live) continue;
        child.live = false;
        if (++child.generation == 0) child.generation = 1;
        RetireChildren(child);
    }
}

void TweenManager::CompleteIndex(std::uint32_t index) {
    Record& r = Rec(index);
    if (!r.live || r.nested || r.busy) return;
    if (TargetGone(r)) {
        KillIndex(index, false);
        return;
    }
    if (!r.complete) {
        r.delayElapsed = r.delay;
        if (r.loops < 0) {
            // Without end: finish the loop in progress and stop there.
            const double loopDuration = LoopDuration(r);
            // Gives the jump a finite end: with 2 s loops and 5 s elapsed, floor(2.5) is 2, so
            // loops becomes 3 and the tween goes to 6 s. A zero-length loop counts as one.
            const int current = loopDuration > 0.0 ? static_cast<int>(std::floor(r.elapsed / loopDuration)) : 0;
            r.loops = current + 1;
        }
        Goto(index, FullDuration(r));
    }
    if (r.live && r.complete && r.autoKill) KillIndex(index, false);
}

void TweenManager::RewindIndex(std::uint32_t index, bool includeDelay) {
    Record& r = Rec(index);
    if (!r.live || r.nested || r.busy) return;
    if (r.started) {
        if (r.kind == Kind::Sequence) {
            // MoveChildren is called without Goto, so the busy mark is set by hand while the
            // children run back to the sequence start.
            r.busy = true;
            if (r.seqLocal > 0.0) MoveChildren(index, r.seqLocal, 0.0);
            r.busy = false;
            r.seqLocal = -1.0;
        } else {
            Goto(index, 0.0);
        }
        if (!r.live) return;
    }
    // Reset after the move back, so these fields end at their rewound values whatever the move did
    // to them. The started flag is left as it was.
    r.elapsed = 0.0;
    r.completedLoops = 0;
    r.complete = false;
    r.playing = false;
    if (includeDelay) r.delayElapsed = 0.0;
}

template <class Act>
int TweenManager::ForEachRootOn(const Object& target, Act act) {
    const ObjectHandle h = target.Handle();
    int acted = 0;
    // Tweens set aside asleep are not in _roots, so both lists are searched.
    for (const std::vector<std::uint32_t>* list : {&_roots, &_parked}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::uint32_t index = (*list)[i];
            const Record& r = Rec(index);
            if (!r.live || r.nested || !r.hasTarget || r.target != h) continue;
            act(index);
            ++acted;
        }
    }
    return acted;
}

int TweenManager::KillAll(const Object& target, bool complete) {
    return ForEachRootOn(target, [&](std::uint32_t index) { KillIndex(index, complete); });
}

int TweenManager::RewindAll(const Object& target, bool includeDelay) {
    return ForEachRootOn(target, [&](std::uint32_t index) { RewindIndex(index, includeDelay); });
}

void TweenManager::KillEverything() {
    // The size is read again on each turn, so tweens that OnKill callbacks add to the list are
    // killed too. Nested records are skipped by KillIndex and end with their sequence.
    for (std::size_t i = 0; i < _roots.size(); ++i) KillIndex(_roots[i], false);
    for (std::size_t i = 0; i < _parked.size(); ++i) KillIndex(_parked[i], false);
}

} // namespace encore
