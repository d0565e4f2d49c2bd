/*
 * Turns calls on a small tween handle into changes of the record TweenManager holds for it. The
 * record is looked up on every call, so a handle may outlive its tween. Setters write fields and
 * return the handle for chaining; sequence calls add children at times on the parent's timeline;
 * kill, complete and rewind go to the manager by index. A tween nested in a sequence ignores its
 * own delay, loop, play, pause and restart calls.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace encore {

namespace {
// NaN, infinities and negative values all become 0, so -2 gives 0 and 1.5 stays 1.5.
double Seconds(float s) { return std::isfinite(s) ? std::max(0.0, static_cast<double>(s)) : 0.0; }
} // namespace

// Every operation resolves the handle first: a dead handle (or no manager) does nothing.
#define ENCORE_TWEEN_RECORD(m, r)                                                                                  \
    TweenManager* m = TweenManager::Current();                                                                     \
    TweenManager::Record* r = m ? m->Find(*this) : nullptr

Tween Tween::SetEase(Ease ease) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) r->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r && !r->nested) r->delay = Seconds(seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r && !r->nested) {
        // Any negative count is stored as -1, which Duration reports as endless, and 0 is raised
        // to 1: -3 gives -1, 0 gives 1, 4 stays 4.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) r->relative = relative;
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) r->unscaled = unscaled;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) r->autoKill = autoKill;
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) {
        r->hasTarget = true;
        r->target = target.Handle();
        m->NoteTarget(target);
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) {
        r->extra->onStart = std::move(callback);
        // Set by every callback setter and not cleared here, even when the function passed is
        // empty.
        r->hasCallbacks = true;
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) {
        r->extra->onUpdate = std::move(callback);
        r->hasCallbacks = true;
    }
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) {
        r->extra->onStepComplete = std::move(callback);
        r->hasCallbacks = true;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) {
        r->extra->onComplete = std::move(callback);
        r->hasCallbacks = true;
    }
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) {
        r->extra->onKill = std::move(callback);
        r->hasCallbacks = true;
    }
    return *this;
}

Tween Tween::Append(Tween tween) const {
    ENCORE_TWEEN_RECORD(m, r);
    // The child starts at the sequence's current end: with 2 s already filled, it starts at 2 s.
    if (r && r->kind == TweenManager::Kind::Sequence) m->AddChild(_index, r->seqDuration, tween);
    return *this;
}

Tween Tween::Join(Tween tween) const {
    ENCORE_TWEEN_RECORD(m, r);
    // Starts the child at the recorded last start instead of the end, so it runs alongside the
    // child placed there.
    if (r && r->kind == TweenManager::Kind::Sequence) m->AddChild(_index, r->lastStart, tween);
    return *this;
}

Tween Tween::Insert(float seconds, Tween tween) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r && r->kind == TweenManager::Kind::Sequence) m->AddChild(_index, Seconds(seconds), tween);
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    ENCORE_TWEEN_RECORD(m, r);
    // Adds no child, only moves the end: 2 s plus a 0.5 s interval puts the next Append at 2.5 s.
    // The last start is unchanged, so a following Join ignores the gap. A started sequence keeps
    // its length.
    if (r && r->kind == TweenManager::Kind::Sequence && !r->started) r->seqDuration += Seconds(seconds);
    return *this;
}

Tween Tween::AppendCallback(std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r && r->kind == TweenManager::Kind::Sequence) InsertCallback(static_cast<float>(r->seqDuration), std::move(callback));
    return *this;
}

Tween Tween::InsertCallback(float seconds, std::function<void()> callback) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (!r || r->kind != TweenManager::Kind::Sequence) return *this;
    // A callback is stored as a child tween of its own kind, with the function as its onComplete.
    // The sequence is passed on by index, not through the record pointer found above.
    const std::uint32_t index = m->Allocate(TweenManager::Kind::Callback);
    TweenManager::Record& cb = m->Rec(index);
    cb.extra->onComplete = std::move(callback);
    cb.hasCallbacks = true;
    m->AddChild(_index, Seconds(seconds), m->HandleOf(index));
    return *this;
}

void Tween::Kill(bool complete) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) m->KillIndex(_index, complete);
}

void Tween::Complete() const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) m->CompleteIndex(_index);
}

void Tween::Rewind(bool includeDelay) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r) m->RewindIndex(_index, includeDelay);
}

void Tween::Restart(bool includeDelay) const {
    ENCORE_TWEEN_RECORD(m, r);
    // A busy record is left alone, as is a nested one, whose playback belongs to its sequence.
    if (!r || r->nested || r->busy) return;
    m->RewindIndex(_index, includeDelay);
    // The handle is resolved again after the rewind, so the record is written only if the tween
    // still exists.
    if (m->Find(*this)) r->playing = true;
}

void Tween::Pause() const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r && !r->nested) r->playing = false;
}

void Tween::Play() const {
    ENCORE_TWEEN_RECORD(m, r);
    if (r && !r->nested) r->playing = true;
}

bool Tween::IsActive() const {
    ENCORE_TWEEN_RECORD(m, r);
    return r != nullptr;
}

bool Tween::IsPlaying() const {
    ENCORE_TWEEN_RECORD(m, r);
    // The playing flag alone is not enough, since a completed tween may still have it set.
    return r && r->playing && !r->complete;
}

bool Tween::IsComplete() const {
    ENCORE_TWEEN_RECORD(m, r);
    return r && r->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (!r) return 0.0f;
    if (includeLoops) return static_cast<float>(r->elapsed);
    const double loop = m->LoopDuration(*r);
    // Returns before the fmod below, which gives NaN for a zero loop length.
    if (loop <= 0.0) return 0.0f;
    // At the exact end fmod would give 0: with 2 s loops, 6 s elapsed must read as 2, not 0.
    // Midway, 5 s elapsed reads as 1.
    if (r->complete) return static_cast<float>(loop);
    return static_cast<float>(std::fmod(r->elapsed, loop));
}

float Tween::Duration(bool includeLoops) const {
    ENCORE_TWEEN_RECORD(m, r);
    if (!r) return 0.0f;
    if (!includeLoops) return static_cast<float>(m->LoopDuration(*r));
    // An endless tween has no total length, so -1 stands for it; callers must check before doing
    // arithmetic with the result.
    return r->loops < 0 ? -1.0f : static_cast<float>(m->FullDuration(*r));
}

#undef ENCORE_TWEEN_RECORD

} // namespace encore
