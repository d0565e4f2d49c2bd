// Tweens of asleep nodes: set aside at the start of a tweens phase once their node sleeps, put
// back (in creation order) once it wakes, and, for a catch-up wake, moved on by the very frame
// times they missed, added one by one as the frames would have, so that they land where they
// would have been had they never slept.
#include "engine/tween/TweenManager.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace encore {

void TweenManager::OnSleepChanged(Node& root, bool asleep, WakeMode mode) {
    if (asleep) {
        _parkPending = true;
        return;
    }
    _unparkPending = true;
    if (mode == WakeMode::CatchUp) {
        _catchUpRoots.push_back(root.Handle());
    } else {
        _resumeWoken = true;
    }
    // Woken tweens are back (and caught up) at once, so that the frame drawn next shows them
    // where they belong; inside a tweens phase, at its end; inside a sleep batch, at its end.
    if (!_updating && !_runtime.InSleepBatch()) ApplySleep();
}

void TweenManager::OnSleepBatchEnd() {
    if (_unparkPending && !_updating) ApplySleep();
}

void TweenManager::NoteTarget(const Object& target) {
    if (!_runtime.AnyAsleep()) return;
    const Node* node = dynamic_cast<const Node*>(&target);
    if (const auto* component = dynamic_cast<const Component*>(&target)) node = &component->GetNode();
    if (node && node->AsleepInHierarchy()) _parkPending = true;
}

Node* TweenManager::SleepNode(const Record& r) const {
    if (r.hasTarget) {
        Object* target = ObjectTable::Resolve(r.target);
        if (!target) return nullptr;
        if (r.channel != NodeChannel::None) return static_cast<Node*>(target);
        if (auto* node = dynamic_cast<Node*>(target)) return node;
        if (auto* component = dynamic_cast<Component*>(target)) return &component->GetNode();
        return nullptr;
    }
    if (r.kind != Kind::Sequence) return nullptr;
    for (const Child& c : r.extra->children) {
        if (Node* node = SleepNode(Rec(c.index))) return node;
    }
    return nullptr;
}

Node* TweenManager::ParkedSleepNode(const Record& r) const {
    // A component's node is its own for life, so while the target lives its node is the one found.
    if (r.hasTarget && r.target == r.extra->parkedFor) return ObjectTable::Resolve(r.target) ? r.extra->parkedAt : nullptr;
    return SleepNode(r);
}

bool TweenManager::WokeWithCatchUp(const Record& r, const Node* node) const {
    if (!node) return false;
    // Every wake since the last settling caught up, and the record follows the very node that
    // slept: that node woke under one of the roots, so there is no need to look for it.
    if (!_resumeWoken && node->Handle() == r.extra->parkedNode) return true;
    for (const ObjectHandle& handle : _catchUpRoots) {
        const auto* root = static_cast<const Node*>(ObjectTable::Resolve(handle));
        if (root && (root == node || node->IsChildOf(*root))) return true;
    }
    return false;
}

void TweenManager::MergeInto(std::vector<std::uint32_t>& into, const std::vector<std::uint32_t>& from) {
    if (from.empty()) return;
    _merged.clear();
    std::merge(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(_merged),
               [this](std::uint32_t a, std::uint32_t b) { return Rec(a).extra->serial < Rec(b).extra->serial; });
    into.swap(_merged);
}

void TweenManager::ApplySleep() {
    if (_applyingSleep) return; // a catch-up callback changed sleep: left for the next phase
    _applyingSleep = true;
    ApplyUnpark();
    ApplyPark();
    _applyingSleep = false;
}

void TweenManager::ApplyUnpark() {
    const bool unpark = _unparkPending;
    _unparkPending = false;
    if (unpark && !_parked.empty()) {
        // Back into the phase: records whose node woke or is gone, killed ones and ones a
        // sequence took in since (the phase's own clean-up releases or drops those).
        _moving.clear();
        std::erase_if(_parked, [this](std::uint32_t index) {
            Record& r = Rec(index);
            if (r.live && !r.nested) {
                const Node* node = ParkedSleepNode(r);
                if (node && node->AsleepInHierarchy()) return false;
            }
            r.parked = false;
            _moving.push_back(index);
            return true;
        });
        for (const std::uint32_t index : _moving) {
            const Record& r = Rec(index);
            if (r.live && !r.nested && WokeWithCatchUp(r, ParkedSleepNode(r))) CatchUp(index);
        }
        MergeInto(_roots, _moving);
        _sweepRoots = true; // the killed and nested ones among them are released or dropped
        if (_parked.empty()) _missed.clear();
    }
    _catchUpRoots.clear();
    _resumeWoken = false;
}

void TweenManager::ApplyPark() {
    if (!_parkPending) return;
    _parkPending = false;
    _moving.clear();
    std::erase_if(_roots, [this](std::uint32_t index) {
        Record& r = Rec(index);
        if (!r.live || r.nested) return false;
        Node* node = SleepNode(r);
        if (!node || !node->AsleepInHierarchy()) return false;
        r.parked = true;
        r.extra->parkedPass = _passes;
        r.extra->parkedNode = node->Handle();
        r.extra->parkedAt = node;
        r.extra->parkedFor = r.hasTarget ? r.target : ObjectHandle{};
        _moving.push_back(index);
        return true;
    });
    if (_moving.empty()) return;
    if (_parked.empty()) {
        _missed.clear();
        _missedFirstPass = _passes;
    }
    MergeInto(_parked, _moving);
}

void TweenManager::CatchUp(std::uint32_t index) {
    const std::uint64_t from = Rec(index).extra->parkedPass;
    CatchUpOver(index, _missed, from > _missedFirstPass ? from - _missedFirstPass : 0);
}

std::uint64_t TweenManager::CatchUpOver(std::uint32_t index, const std::vector<PhaseTimes>& phases, std::uint64_t first) {
    Record& r = Rec(index);
    if (!r.playing || r.complete) return first; // a paused tween would not have moved either
    // The end the phase stops at (as the value and sequence updates reckon it).
    const double loopDuration = LoopDuration(r);
    const int loops = loopDuration > 0.0 ? r.loops : 1;
    const double end = loops < 0 ? std::numeric_limits<double>::infinity() : loopDuration * std::max(loops, 1);
    double t = r.elapsed;
    bool moved = false, done = false;
    std::uint64_t pass = 0, taken = first;
    for (const PhaseTimes& times : phases) {
        const std::uint64_t start = std::max(pass, first);
        pass += times.count;
        if (start >= pass) continue;
        double dt = r.unscaled ? times.unscaled : times.scaled;
        if (!(dt >= 0.0)) dt = 0.0;
        std::uint64_t k = start;
        for (; k < pass && !done; ++k) {
            if (r.delayElapsed < r.delay) {
                r.delayElapsed += dt;
                if (r.delayElapsed + kTimeEpsilon < r.delay) continue;
                t += std::max(0.0, r.delayElapsed - r.delay);
                r.delayElapsed = r.delay;
            } else if (loops < 0) {
                // Past its delay a tween without end only adds up the run's frame times.
                for (; k < pass; ++k) t += dt;
                moved = true;
                break;
            } else {
                t += dt;
            }
            moved = true;
            done = loops >= 0 && t + kTimeEpsilon >= end;
        }
        taken = k;
        if (done) break;
    }
    if (!moved) return taken;
    Goto(index, t);
    if (r.live && (r.targetLost || (r.complete && r.autoKill))) KillIndex(index, false);
    return taken;
}

void TweenManager::MissedPhases(Tween tween, std::vector<PhaseTimes>& out) const {
    out.clear();
    if (tween._generation == 0 || tween._index >= _recordCount) return;
    const Record& r = Rec(tween._index);
    if (!r.live || r.generation != tween._generation || !r.parked) return;
    std::uint64_t pass = _missedFirstPass;
    for (const PhaseTimes& times : _missed) {
        const std::uint64_t start = std::max(pass, r.extra->parkedPass);
        pass += times.count;
        if (start < pass) out.push_back(PhaseTimes{times.scaled, times.unscaled, pass - start});
    }
}

std::uint64_t TweenManager::CatchUp(Tween tween, const std::vector<PhaseTimes>& phases, std::uint64_t first) {
    const Record* r = Find(tween);
    if (!r || r->nested || r->parked || r->busy) return first;
    return CatchUpOver(tween._index, phases, first);
}

} // namespace encore
