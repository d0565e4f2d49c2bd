// The tween engine of one runtime: a service updated in the tweens phase of the frame. It owns
// pooled tween records (a finished record is reused, so steady-state tweening allocates nothing)
// and moves them in creation order. Values reach their owners through node channels (position,
// rotation, scale) or through getter/setter functions, so the UI and the renderer can be
// tweened without this module knowing them. Handles are `Tween` values (Tween.h). Tweens of
// asleep nodes are set aside, paused, until their node wakes.
#pragma once

#include "engine/math/Ease.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace encore {

class Node;

/// What a tween interpolates; values travel packed in four doubles.
enum class TweenValueKind : std::uint8_t {
    Number,       ///< up to four components, linearly (floats, vectors, colours)
    Integer,      ///< component 0, rounded to the nearest integer
    RotationFast, ///< a quaternion (x, y, z, w), shortest arc
    RotationFull, ///< Euler degrees interpolated; the value read and written is a quaternion
    Jump,         ///< a position with arcs: component 1 is up
    Path,         ///< a position along a path of points
};

/// Node properties the engine tweens without a setter function.
enum class NodeChannel : std::uint8_t { None, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

class TweenManager final : public Service {
public:
    using Value = glm::dvec4;
    using Getter = std::function<Value()>;
    using Setter = std::function<void(const Value&)>;

    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The live runtime's tween manager (created on first use).
    static TweenManager& Get();
    /// The live runtime's tween manager, or nullptr when there is none (none made yet, or the
    /// runtime is going away).
    static TweenManager* Current();

    // --- creation (the builders in ValueTweens.h and NodeTweens.h wrap these) ----------------
    /// A tween of a value read and written through functions; `to` is packed like the getter.
    Tween CreateValue(TweenValueKind kind, Getter get, Setter set, const Value& to, float duration);
    /// A tween of a node property. `axes` (bits 0..2 = x, y, z) limits which components are
    /// written; the others keep whatever the node has at each update.
    Tween CreateNode(Node& node, NodeChannel channel, TweenValueKind kind, const Value& to, float duration,
                     std::uint8_t axes = 7);
    /// Sets the arcs of a Jump tween: height of each arc (in the value's units) and arc count.
    void SetJump(Tween tween, float power, int count);
    /// Sets the points of a Path tween (after the start position).
    void SetPath(Tween tween, const std::vector<Vec3>& points, const PathOptions& options);
    /// An empty sequence; fill it with Append, Join, Insert, AppendInterval, AppendCallback.
    Tween CreateSequence();

    // --- many at once ---------------------------------------------------------------------------
    /// Kills every tween bound to `target`; returns how many.
    int KillAll(const Object& target, bool complete = false);
    /// Rewinds every tween bound to `target`; returns how many.
    int RewindAll(const Object& target, bool includeDelay = true);
    /// Kills every tween (with OnKill callbacks).
    void KillEverything();

    /// The tweens phase: advances every playing tween, in creation order. Tweens whose target
    /// node sleeps are set aside first (paused) and those whose node woke are put back: resumed
    /// where they stopped, or, for a wake with WakeMode::CatchUp, moved on in one go by exactly
    /// the frame times they missed (their OnUpdate runs once for the whole span).
    void Update();

    /// Notes that sleep changed under `root` (applied at the start of the next tweens phase).
    void OnSleepChanged(Node& root, bool asleep, WakeMode mode) override;
    /// Puts back, in one go, the tweens of the nodes a sleep batch woke.
    void OnSleepBatchEnd() override;

    /// The frame times of tweens phases, in runs of equal times.
    struct PhaseTimes {
        float scaled;
        float unscaled;
        std::uint64_t count;
    };
    /// The tweens phases `tween` has missed so far while set aside asleep, oldest first, in
    /// `out`; empty when it is not set aside. Read them before its node wakes, for a catch-up of
    /// one's own (a paused tween is not moved by the wake).
    void MissedPhases(Tween tween, std::vector<PhaseTimes>& out) const;
    /// Moves a playing tween on by the phases of `phases` from the `first`-th (counting every
    /// phase of every run), adding their times one by one as those phases would have, up to the
    /// phase it completes in; returns the number of the phase after the last it took. A caller
    /// replaying missed frames one by one starts what the tween's end would have started, on the
    /// phase after.
    std::uint64_t CatchUp(Tween tween, const std::vector<PhaseTimes>& phases, std::uint64_t first);

    /// Live top-level tweens and sequences (asleep ones included).
    std::size_t ActiveCount() const { return _liveRoots; }
    /// Live top-level tweens and sequences set aside because their node sleeps.
    std::size_t AsleepCount() const { return _parked.size(); }
    /// Records ever allocated (live, nested and pooled).
    std::size_t PoolCapacity() const { return _recordCount; }

private:
    friend class Tween;

    enum class Kind : std::uint8_t { Value, Sequence, Callback };
    struct Child {
        std::uint32_t index; // record of the nested tween (or callback)
        double start;        // seconds from the sequence start
        double span;         // its delay plus all its loops
    };
    // Callbacks, paths and sequence children: kept apart so that updating a plain tween touches
    // few cache lines.
    struct Extra {
        TweenManager::Value given{0.0}; // the end value as asked (relative tweens add it to the start)
        Getter get;                     // read once, when the tween starts
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
        PathOptions pathOptions;
        std::vector<Vec3> waypoints;    // as given
        std::vector<Vec3> pathPoints;   // sampled polyline from the start position
        std::vector<double> pathLength; // cumulative length at each sampled point
        std::vector<Child> children;    // sorted by start time
        std::uint64_t serial = 0;       // creation order of top-level records
        std::uint64_t parkedPass = 0;   // the first tweens phase it missed while set aside
        ObjectHandle parkedNode;        // the node whose sleep set it aside
        Node* parkedAt = nullptr;       // that node, found from parkedFor (alive while parkedFor is)
        ObjectHandle parkedFor;         // the target parkedAt was found from
    };
    struct Record {
        std::uint32_t generation = 1;
        bool live = false;
        bool nested = false;
        bool started = false; // start values captured, OnStart ran
        bool complete = false;
        bool playing = true;
        bool autoKill = true;
        bool unscaled = false;
        bool relative = false;
        bool busy = false; // inside its own update: reentrant control calls are ignored
        bool pooled = false; // back in the free list
        bool targetLost = false; // found destroyed while updating: killed after the update
        bool parked = false; // set aside while its node sleeps (in _parked, not in _roots)
        Kind kind = Kind::Value;
        TweenValueKind valueKind = TweenValueKind::Number;
        NodeChannel channel = NodeChannel::None;
        std::uint8_t axes = 7;
        bool hasTarget = false;
        ObjectHandle target;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int completedLoops = 0;
        double delay = 0.0;
        double duration = 0.0; // one loop, seconds
        double delayElapsed = 0.0;
        double elapsed = 0.0; // since the start, without the delay
        Value from{0.0};
        Value to{0.0};
        Setter set;
        float jumpPower = 0.0f;
        int jumpCount = 1;
        bool hasCallbacks = false; // any callback set: only then is `extra` touched per update
        struct Extra* extra = nullptr; // the record's rarely used data, kept with it in the pool
        double seqDuration = 0.0;
        double lastStart = 0.0;
        double seqLocal = -1.0; // position inside the children's timeline; -1 before the start
    };

    Record* Find(Tween tween);
    std::uint32_t Allocate(Kind kind);
    Tween HandleOf(std::uint32_t index) const { return Tween(index, Rec(index).generation); }
    bool TargetGone(const Record& r) const;
    Node* TargetNode(const Record& r) const;
    double LoopDuration(const Record& r) const;
    double FullDuration(const Record& r) const;
    void AddChild(std::uint32_t sequence, double start, Tween tween);
    void Advance(std::uint32_t index, double dt);
    void Goto(std::uint32_t index, double t);
    void GotoValue(std::uint32_t index, double t);
    void GotoSequence(std::uint32_t index, double t);
    void MoveChildren(std::uint32_t index, double fromLocal, double toLocal);
    void GotoChild(const Child& child, double local);
    void Capture(Record& r);
    void BuildPath(Record& r);
    Vec3 PathPoint(const Record& r, double u) const;
    void Apply(Record& r, Node* node, double eased, int loop);
    Value Read(const Record& r) const;
    void Write(Record& r, Node* node, const Value& v);
    void Start(Record& r);
    /// Calls `act(index)` for each live top-level tween on `target`, running or parked with
    /// its sleeping node; returns how many.
    template <class Act>
    int ForEachRootOn(const Object& target, Act act);
    void KillIndex(std::uint32_t index, bool complete);
    void RetireChildren(Record& r);
    void CompleteIndex(std::uint32_t index);
    void RewindIndex(std::uint32_t index, bool includeDelay);
    void Release(std::uint32_t index);
    /// The node whose sleep the record follows: its target's node, or for a sequence without a
    /// target, the first such node among its children.
    Node* SleepNode(const Record& r) const;
    /// SleepNode of a parked record, without the search while its target is the one it was
    /// set aside with.
    Node* ParkedSleepNode(const Record& r) const;
    /// Asks for the record to be set aside if `target` sleeps (when a tween is bound to it).
    void NoteTarget(const Object& target);
    void ApplySleep();
    void ApplyUnpark();
    void ApplyPark();
    bool WokeWithCatchUp(const Record& r, const Node* node) const;
    /// Moves a record put back after sleeping by the frame times of the phases it missed.
    void CatchUp(std::uint32_t index);
    /// Moves the record on by the phases of `phases` from the `first`-th, up to the one it
    /// completes in; returns the number of the phase after the last it took.
    std::uint64_t CatchUpOver(std::uint32_t index, const std::vector<PhaseTimes>& phases, std::uint64_t first);
    /// Merges `from` (creation order) into `into` (creation order).
    void MergeInto(std::vector<std::uint32_t>& into, const std::vector<std::uint32_t>& from);
    static void Fire(const std::function<void()>& callback);
    static void Fire(const Record& r, std::function<void()> Extra::*which);

    // Tolerance for sums of 1/60 s frames reaching an end time.
    static constexpr double kTimeEpsilon = 1e-7;

    Runtime& _runtime;
    int _hook = 0;
    // Records live in fixed blocks: addresses stay put while callbacks create tweens, and
    // records made one after another sit side by side in memory.
    static constexpr std::uint32_t kBlockBits = 8;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    struct Block {
        Record records[kBlockSize];
        Extra extras[kBlockSize];
    };
    Record& Rec(std::uint32_t index) { return _blocks[index >> kBlockBits]->records[index & (kBlockSize - 1)]; }
    const Record& Rec(std::uint32_t index) const {
        return _blocks[index >> kBlockBits]->records[index & (kBlockSize - 1)];
    }
    // The path lists of released path tweens, capacity kept, for the next path tween to take:
    // a path tween started in a running game reuses them instead of growing lists of its own.
    struct PathLists {
        std::vector<Vec3> waypoints;
        std::vector<Vec3> pathPoints;
        std::vector<double> pathLength;
    };
    void TakeSparePathLists(Extra& x);
    static constexpr std::size_t kSparePathLists = 4;
    static constexpr std::size_t kSparePathPoints = 16;
    static constexpr std::size_t kSparePathSamples = 256; // a curved path of 16 points, sampled
    std::vector<PathLists> _sparePaths;
    // The child lists of released sequences, capacity kept (a few made up front): a sequence
    // built in a running frame (a pick-up's pop) takes one instead of growing a list of its own.
    static constexpr std::size_t kSpareChildLists = 32;
    static constexpr std::size_t kSpareChildCapacity = 8;
    std::vector<std::vector<Child>> _spareChildren;
    std::vector<std::unique_ptr<Block>> _blocks;
    std::uint32_t _recordCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _roots;   // top-level tweens in creation order
    std::vector<std::uint32_t> _retired; // killed this pass, released after it
    std::size_t _liveRoots = 0;
    bool _updating = false;
    bool _sweepRoots = false; // _roots may hold killed or nested records (dropped after the pass)
    // Sleep: records set aside (creation order), the frame times of every tweens phase since the
    // oldest of them was set aside (runs of equal times), and the changes not applied yet.
    std::vector<std::uint32_t> _parked;
    std::vector<PhaseTimes> _missed;
    std::uint64_t _missedFirstPass = 0; // the phase of _missed's first entry
    std::uint64_t _passes = 0;          // tweens phases run
    std::uint64_t _nextSerial = 0;
    bool _parkPending = false;
    bool _unparkPending = false;
    bool _applyingSleep = false;
    std::vector<ObjectHandle> _catchUpRoots; // woken with WakeMode::CatchUp since the last phase
    bool _resumeWoken = false; // some node woke otherwise since then (or a subtree went away asleep)
    static constexpr std::size_t kCatchUpRoots = 64;
    /// Runs of missed frame times there is room for: a window's paced frames mostly share one
    /// length, so a run is a stretch between two frames off the pace (many minutes of play).
    static constexpr std::size_t kMissedRuns = 1024;
    std::vector<std::uint32_t> _moving, _merged; // scratch lists, capacity kept
    /// The rotation of Euler degrees, worked out again only when the degrees differ (bit for bit)
    /// from the last ones asked: tweens started together (a course's coins) turn in step, and
    /// they come one after another in the update.
    Quat EulerOf(const Vec3& degrees);
    Vec3 _eulerIn{0.0f};
    Quat _eulerOut = math::Euler(Vec3{0.0f});
};

} // namespace encore
