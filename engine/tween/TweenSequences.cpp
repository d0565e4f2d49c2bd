// Sequences: a timeline of nested tweens, intervals and callbacks that the sequence moves as one,
// firing every child it passes in time order.
#include "engine/tween/TweenManager.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace encore {

Tween TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate(Kind::Sequence);
    Record& r = Rec(index);
    r.ease = Ease::Linear; // a sequence maps its time straight to its children
    // A record without list memory takes over a spare list, so that adding children need not
    // allocate from scratch.
    if (r.extra->children.capacity() == 0 && !_spareChildren.empty()) {
        r.extra->children.swap(_spareChildren.back());
        _spareChildren.pop_back();
    }
    return HandleOf(index);
}

// Children are accepted until the sequence first moves, because MoveChildren relies on a list that
// no longer changes. A refused tween or a dead handle leaves the sequence as it was.
void TweenManager::AddChild(std::uint32_t sequence, double start, Tween tween) {
    Record& seq = Rec(sequence);
    if (seq.started) {
        Log::Error("Tween: a sequence cannot be changed once it has started");
        return;
    }
    Record* child = Find(tween);
    if (!child) return; // a dead handle adds nothing
    if (child->nested || child->started || tween._index == sequence) {
        Log::Error("Tween: only a new top-level tween can be added to a sequence");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("Tween: a tween without end cannot be nested in a sequence; it plays one loop");
        // This comes before the span is worked out below, which must be finite for the sequence to
        // have an end.
        child->loops = 1;
    }
    child->nested = true;
    _sweepRoots = true; // it leaves the top-level list
    // A callback record never counted as a live top-level tween (see Allocate).
    if (child->kind != Kind::Callback) --_liveRoots;
    if (!seq.hasTarget && child->hasTarget) {
        // A sequence never outlives what it animates: it adopts its first child's target.
        seq.hasTarget = true;
        seq.target = child->target;
    }
    // A negative start becomes 0. The span includes the child's delay: start 1, delay 0.5 and a
    // full duration of 2 give an end at 3.5.
    Child c{tween._index, std::max(0.0, start), child->delay + FullDuration(*child)};
    // Children stay sorted by start, and one with an equal start goes after those already there,
    // so ties run in the order they were added.
    auto at = std::upper_bound(seq.extra->children.begin(), seq.extra->children.end(), c.start,
                               [](double s, const Child& other) { return s < other.start; });
    seq.extra->children.insert(at, c);
    seq.seqDuration = std::max(seq.seqDuration, c.start + c.span);
    seq.lastStart = c.start;
}

// Turns t into a loop and a local time, plays out each loop passed on the way, then moves the
// children to the rest. With a duration of 2, three loops and t = 5, two loops are finished first
// and the children end at local time 1. A callback may kill the sequence, hence the checks of live
// after each step.
void TweenManager::GotoSequence(std::uint32_t index, double t) {
    Record& r = Rec(index);
    if (!r.started) {
        r.started = true;
        // Below every child's start, so that a callback placed at 0 counts as passed on the first
        // move.
        r.seqLocal = -1.0;
        Fire(r, &Extra::onStart);
        if (!r.live) return;
    }
    const double loopDuration = r.seqDuration;
    // A sequence without length ends at once, even when it was set to loop for ever.
    const int loops = loopDuration > 0.0 ? r.loops : 1;
    const double full = loops < 0 ? std::numeric_limits<double>::infinity() : loopDuration * std::max(loops, 1);
    const bool done = loops >= 0 && t + kTimeEpsilon >= full;
    int loop = 0;
    double pos = loopDuration;
    if (done) {
        t = full;
        loop = std::max(loops, 1) - 1;
    } else if (loopDuration > 0.0) {
        loop = static_cast<int>(std::floor(t / loopDuration));
        pos = t - loop * loopDuration;
    }
    const auto localOf = [&](int l, double p) {
        // Odd Yoyo loops run from the end: with a duration of 2, 0.5 into loop 1 is local time
        // 1.5.
        return r.loopType == LoopType::Yoyo && (l % 2) == 1 ? loopDuration - p : p;
    };
    if (loop < r.completedLoops) r.completedLoops = loop; // moved backwards (the timeline repeats)
    while (r.live && r.completedLoops < loop) {
        const double end = localOf(r.completedLoops, loopDuration);
        MoveChildren(index, r.seqLocal, end);
        r.seqLocal = end;
        ++r.completedLoops;
        Fire(r, &Extra::onStepComplete);
        if (r.live && r.loopType != LoopType::Yoyo) {
            MoveChildren(index, r.seqLocal, 0.0); // back to the start values, in reverse order
            r.seqLocal = -1.0;
        }
    }
    if (!r.live) return;
    const double target = localOf(loop, pos);
    MoveChildren(index, r.seqLocal, target);
    if (!r.live) return;
    r.seqLocal = target;
    r.elapsed = t;
    r.complete = done;
    Fire(r, &Extra::onUpdate);
    if (done && r.live) {
        // The loop above stops before the last loop, so its step is counted and reported here,
        // ahead of onComplete.
        r.completedLoops = std::max(loops, 1);
        Fire(r, &Extra::onStepComplete);
        if (r.live) Fire(r, &Extra::onComplete);
    }
}

// Moving forwards runs children by rising start; moving backwards runs them in reverse, so that
// where two children move the same value, the earlier one writes last and its start value stays.
void TweenManager::MoveChildren(std::uint32_t index, double fromLocal, double toLocal) {
    Record& seq = Rec(index);
    const std::vector<Child>& children = seq.extra->children; // fixed once the sequence has started
    const auto position = [](const Record& c) { return c.delayElapsed + c.elapsed; };
    if (toLocal >= fromLocal) {
        for (std::size_t i = 0; i < children.size() && seq.live; ++i) {
            const Child c = children[i];
            if (c.start > toLocal) break;
            Record& child = Rec(c.index);
            if (child.kind == Kind::Callback) {
                // Fires when the move crosses the start, landing on it included. Moving backwards
                // fires no callbacks.
                if (fromLocal < c.start) Fire(child, &Extra::onComplete);
                continue;
            }
            const double local = std::clamp(toLocal - c.start, 0.0, c.span);
            // A child already at its place, such as a finished one, is not moved again and so does
            // not repeat its onUpdate.
            if (child.started && position(child) == local) continue;
            GotoChild(c, local);
        }
    } else {
        for (std::size_t i = children.size(); i-- > 0 && seq.live;) {
            const Child c = children[i];
            Record& child = Rec(c.index);
            if (child.kind == Kind::Callback || !child.started) continue;
            const double local = std::clamp(toLocal - c.start, 0.0, c.span);
            if (position(child) == local) continue;
            GotoChild(c, local);
        }
    }
}

// Splits local time into delay and play time: with a delay of 0.5, local time 2 is play time 1.5.
void TweenManager::GotoChild(const Child& c, double local) {
    Record& child = Rec(c.index);
    child.delayElapsed = std::min(local, child.delay);
    const double t = local - child.delay;
    if (t < 0.0) {
        // Back inside its delay, a started child shows its start value. One not yet started is
        // left alone, so that it reads its start value only once the delay is over.
        if (child.started) Goto(c.index, 0.0);
        return;
    }
    Goto(c.index, t);
}

} // namespace encore
