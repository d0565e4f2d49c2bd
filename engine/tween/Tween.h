// A small value handle to one tween or sequence of the TweenManager. It is safe after the tween
// ended: every operation on a dead handle does nothing and every query reads "not active".
// Setters return the handle so that calls chain: TweenMove(n, to, 1).SetEase(Ease::Linear).
#pragma once

#include "engine/math/Ease.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/tween/TweenOptions.h"

#include <cstdint>
#include <functional>

namespace encore {

class Object;

class Tween {
public:
    Tween() = default;

    // --- settings (before or while playing) ------------------------------------------------
    /// Easing curve (the default is OutQuad).
    Tween SetEase(Ease ease) const;
    /// Seconds to wait before the tween starts (and captures its start value).
    Tween SetDelay(float seconds) const;
    /// Number of loops (-1: without end; 0 counts as 1) and how each new loop begins.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// The end value is added to the start value instead of replacing it.
    Tween SetRelative(bool relative = true) const;
    /// Advances by unscaled (real) frame time instead of game time.
    Tween SetUnscaled(bool unscaled = true) const;
    /// When false, a completed tween stays (at its end) until killed, and can be rewound.
    Tween SetAutoKill(bool autoKill) const;
    /// Binds the tween to an object: it is killed when the object is destroyed, and KillAll on
    /// the object reaches it.
    Tween SetTarget(const Object& target) const;

    // --- callbacks ----------------------------------------------------------------------------
    /// Once, when the tween starts (after its delay).
    Tween OnStart(std::function<void()> callback) const;
    /// After every update that moved the tween.
    Tween OnUpdate(std::function<void()> callback) const;
    /// At the end of every loop.
    Tween OnStepComplete(std::function<void()> callback) const;
    /// Once, when the last loop ends.
    Tween OnComplete(std::function<void()> callback) const;
    /// Once, when the tween is killed (also after completing, and when its target is destroyed).
    Tween OnKill(std::function<void()> callback) const;

    // --- sequences (only on a tween made by NewSequence, before it starts) ------------------
    /// Places `tween` after everything so far.
    Tween Append(Tween tween) const;
    /// Places `tween` at the start time of the last appended or inserted one.
    Tween Join(Tween tween) const;
    /// Places `tween` at `seconds` from the sequence start.
    Tween Insert(float seconds, Tween tween) const;
    /// Extends the sequence by an empty interval.
    Tween AppendInterval(float seconds) const;
    /// Calls `callback` when the sequence reaches its current end.
    Tween AppendCallback(std::function<void()> callback) const;
    /// Calls `callback` when the sequence reaches `seconds`.
    Tween InsertCallback(float seconds, std::function<void()> callback) const;

    // --- control -----------------------------------------------------------------------------
    /// Ends the tween; with complete = true it jumps to its end first (OnComplete runs).
    void Kill(bool complete = false) const;
    /// Jumps to the end (OnComplete runs) and, with auto-kill, kills it. A tween without end
    /// completes its current loop.
    void Complete() const;
    /// Puts the tween back to its start value and pauses it (the delay too, if asked).
    void Rewind(bool includeDelay = true) const;
    /// Rewinds and plays again.
    void Restart(bool includeDelay = true) const;
    void Pause() const;
    void Play() const;

    // --- queries ------------------------------------------------------------------------------
    /// Not killed (a completed tween with auto-kill is no longer active).
    bool IsActive() const;
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds played since the start, without the delay (all loops, or the current one).
    float Elapsed(bool includeLoops = true) const;
    /// Seconds of one loop, or of all loops (-1 without end).
    float Duration(bool includeLoops = false) const;

    /// `co_await tween.WaitForCompletion()` in a routine: resumes once the tween has completed
    /// or been killed (at once if it already has).
    struct DoneCheck {
        std::uint32_t index;
        std::uint32_t generation;
        bool operator()() const {
            const Tween t{index, generation};
            return !t.IsActive() || t.IsComplete();
        }
    };
    WaitUntil<DoneCheck> WaitForCompletion() const { return WaitUntil<DoneCheck>(DoneCheck{_index, _generation}); }

    bool Empty() const { return _generation == 0; }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

} // namespace encore
