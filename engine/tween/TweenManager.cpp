#include "engine/tween/TweenManager.h"

#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace encore {

namespace {

TweenManager* g_current = nullptr;
// Tolerance for sums of 1/60 s frames reaching an end time.
constexpr double kTimeEpsilon = 1e-7;
// Samples per Catmull-Rom segment for the constant-speed length table.
constexpr int kCurveSamples = 16;

TweenManager::Value Pack(const Vec3& v) { return {v.x, v.y, v.z, 0.0}; }
TweenManager::Value Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 ToVec3(const TweenManager::Value& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
Quat ToQuat(const TweenManager::Value& v) {
    return Quat(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace

TweenManager::TweenManager(Runtime& runtime) : _runtime(runtime) {
    g_current = this;
    _sparePaths.reserve(32);
    _hook = _runtime.AddHook(FramePhase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    _runtime.RemoveHook(_hook);
    if (g_current == this) g_current = nullptr;
}

TweenManager& TweenManager::Get() { return Runtime::Get().GetService<TweenManager>(); }

TweenManager* TweenManager::Current() { return g_current; }

// --- records ---------------------------------------------------------------------------------

TweenManager::Record* TweenManager::Find(Tween tween) {
    if (tween._generation == 0 || tween._index >= _recordCount) return nullptr;
    Record& r = Rec(tween._index);
    return r.live && r.generation == tween._generation ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(Tween tween) const {
    return const_cast<TweenManager*>(this)->Find(tween);
}

std::uint32_t TweenManager::Allocate(Kind kind) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = _recordCount++;
        if ((index >> kBlockBits) >= _blocks.size()) {
            _blocks.push_back(std::make_unique<Block>());
            Block& b = *_blocks.back();
            for (std::uint32_t i = 0; i < kBlockSize; ++i) b.records[i].extra = &b.extras[i];
        }
    }
    Record& r = Rec(index);
    // Reset every setting but keep the generation and the extra data (cleared on release, its
    // vectors keep their capacity).
    const std::uint32_t generation = r.generation;
    Extra* extra = r.extra;
    r = Record{};
    r.generation = generation;
    r.extra = extra;
    r.kind = kind;
    r.live = true;
    if (kind != Kind::Callback) {
        _roots.push_back(index);
        ++_liveRoots;
    }
    return index;
}

void TweenManager::Release(std::uint32_t index) {
    Record& r = Rec(index);
    if (r.pooled) return;
    r.pooled = true;
    if (r.live) {
        r.live = false;
        if (++r.generation == 0) r.generation = 1;
    }
    for (const Child& c : r.extra->children) Release(c.index);
    r.extra->children.clear();
    if (r.extra->pathPoints.capacity() > 0 || r.extra->waypoints.capacity() > 0) {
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

double TweenManager::FullDuration(const Record& r) const {
    if (r.kind == Kind::Callback) return 0.0;
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return LoopDuration(r) * std::max(r.loops, 1);
}

// --- creation ----------------------------------------------------------------------------------

Tween TweenManager::CreateValue(TweenValueKind kind, Getter get, Setter set, const Value& to, float duration) {
    const std::uint32_t index = Allocate(Kind::Value);
    Record& r = Rec(index);
    r.valueKind = kind;
    r.extra->get = std::move(get);
    r.set = std::move(set);
    r.extra->given = to;
    r.duration = std::isfinite(duration) ? std::max(0.0, static_cast<double>(duration)) : 0.0;
    return HandleOf(index);
}

Tween TweenManager::CreateNode(Node& node, NodeChannel channel, TweenValueKind kind, const Value& to, float duration,
                               std::uint8_t axes) {
    const std::uint32_t index = Allocate(Kind::Value);
    Record& r = Rec(index);
    r.valueKind = kind;
    r.channel = channel;
    r.axes = axes;
    r.hasTarget = true;
    r.target = node.Handle();
    r.extra->given = to;
    r.duration = std::isfinite(duration) ? std::max(0.0, static_cast<double>(duration)) : 0.0;
    return HandleOf(index);
}

void TweenManager::SetJump(Tween tween, float power, int count) {
    if (Record* r = Find(tween)) {
        r->jumpPower = std::isfinite(power) ? power : 0.0f;
        r->jumpCount = std::max(count, 0);
    }
}

void TweenManager::SetPath(Tween tween, const std::vector<Vec3>& points, const PathOptions& options) {
    if (Record* r = Find(tween)) {
        if (r->extra->waypoints.capacity() < points.size()) TakeSparePathLists(*r->extra);
        r->extra->waypoints.assign(points.begin(), points.end());
        r->extra->pathOptions = options;
    }
}

void TweenManager::TakeSparePathLists(Extra& x) {
    if (_sparePaths.empty()) return;
    PathLists& spare = _sparePaths.back();
    // The record's own lists (empty, perhaps with a little capacity) become the spare.
    std::swap(x.waypoints, spare.waypoints);
    std::swap(x.pathPoints, spare.pathPoints);
    std::swap(x.pathLength, spare.pathLength);
    if (spare.waypoints.capacity() == 0 && spare.pathPoints.capacity() == 0) _sparePaths.pop_back();
}

Tween TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate(Kind::Sequence);
    Rec(index).ease = Ease::Linear; // a sequence maps its time straight to its children
    return HandleOf(index);
}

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
        child->loops = 1;
    }
    child->nested = true;
    --_liveRoots;
    if (!seq.hasTarget && child->hasTarget) {
        // A sequence never outlives what it animates: it adopts its first child's target.
        seq.hasTarget = true;
        seq.target = child->target;
    }
    Child c{tween._index, std::max(0.0, start), child->delay + FullDuration(*child)};
    auto at = std::upper_bound(seq.extra->children.begin(), seq.extra->children.end(), c.start,
                               [](double s, const Child& other) { return s < other.start; });
    seq.extra->children.insert(at, c);
    seq.seqDuration = std::max(seq.seqDuration, c.start + c.span);
    seq.lastStart = c.start;
}

// --- updating ------------------------------------------------------------------------------------

void TweenManager::Update() {
    _updating = true;
    const std::size_t count = _roots.size(); // tweens created during this pass start next frame
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = _roots[i];
        Record& r = Rec(index);
        if (!r.live || r.nested) continue;
        // A moving value tween checks its target while it updates (one look-up per frame).
        const bool moving = r.kind == Kind::Value && r.playing && !r.complete && r.delayElapsed >= r.delay;
        if (!moving && TargetGone(r)) {
            KillIndex(index, false);
            continue;
        }
        if (!r.playing || r.complete) continue;
        Advance(index, r.unscaled ? _runtime.unscaledDeltaTime : _runtime.deltaTime);
        if (r.live && (r.targetLost || (r.complete && r.autoKill))) KillIndex(index, false);
    }
    _updating = false;
    std::erase_if(_roots, [this](std::uint32_t index) {
        Record& r = Rec(index);
        if (!r.live) {
            if (!r.nested) Release(index);
            return true;
        }
        return r.nested;
    });
}

void TweenManager::Advance(std::uint32_t index, double dt) {
    Record& r = Rec(index);
    if (!(dt >= 0.0)) dt = 0.0;
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += dt;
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
    r.busy = wasBusy;
}

void TweenManager::Start(Record& r) {
    if (!TargetGone(r)) Capture(r);
    r.started = true;
    Fire(r, &Extra::onStart);
}

void TweenManager::GotoValue(std::uint32_t index, double t) {
    Record& r = Rec(index);
    Object* target = nullptr;
    if (r.hasTarget && !(target = ObjectTable::Resolve(r.target))) {
        r.targetLost = true; // nothing to move: the owner (or the sequence) ends it
        return;
    }
    if (!r.started) {
        Start(r);
        if (!r.live) return;
    }
    const int loops = r.duration > 0.0 ? r.loops : 1; // a zero-length tween ends at once
    const double full = loops < 0 ? std::numeric_limits<double>::infinity() : r.duration * std::max(loops, 1);
    const bool done = loops >= 0 && t + kTimeEpsilon >= full;
    int loop = 0;
    double progress = 1.0;
    if (done) {
        t = full;
        loop = std::max(loops, 1) - 1;
    } else if (r.duration > 0.0) {
        const double loops01 = t / r.duration;
        const double whole = std::floor(loops01);
        loop = static_cast<int>(whole);
        progress = loops01 - whole;
    }
    const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double eased = Evaluate(r.ease, static_cast<float>(backwards ? 1.0 - progress : progress));
    const int increments = r.loopType == LoopType::Incremental ? loop : 0;
    Apply(r, r.channel == NodeChannel::None ? nullptr : static_cast<Node*>(target), eased, increments);
    r.elapsed = t;
    r.complete = done;
    Fire(r, &Extra::onUpdate);
    const int finished = done ? std::max(loops, 1) : loop;
    if (finished < r.completedLoops) r.completedLoops = finished; // moved backwards
    while (r.live && r.completedLoops < finished) {
        ++r.completedLoops;
        Fire(r, &Extra::onStepComplete);
    }
    if (done && r.live) Fire(r, &Extra::onComplete);
}

void TweenManager::GotoSequence(std::uint32_t index, double t) {
    Record& r = Rec(index);
    if (!r.started) {
        r.started = true;
        r.seqLocal = -1.0;
        Fire(r, &Extra::onStart);
        if (!r.live) return;
    }
    const double loopDuration = r.seqDuration;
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
        r.completedLoops = std::max(loops, 1);
        Fire(r, &Extra::onStepComplete);
        if (r.live) Fire(r, &Extra::onComplete);
    }
}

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
                if (fromLocal < c.start) Fire(child, &Extra::onComplete);
                continue;
            }
            const double local = std::clamp(toLocal - c.start, 0.0, c.span);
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

void TweenManager::GotoChild(const Child& c, double local) {
    Record& child = Rec(c.index);
    child.delayElapsed = std::min(local, child.delay);
    const double t = local - child.delay;
    if (t < 0.0) {
        if (child.started) Goto(c.index, 0.0);
        return;
    }
    Goto(c.index, t);
}

// --- values ----------------------------------------------------------------------------------------

TweenManager::Value TweenManager::Read(const Record& r) const {
    if (r.channel == NodeChannel::None) return r.extra->get ? r.extra->get() : Value{0.0};
    const Node* node = TargetNode(r);
    if (!node) return Value{0.0};
    switch (r.channel) {
    case NodeChannel::Position:
        return Pack(node->Position());
    case NodeChannel::LocalPosition:
        return Pack(node->LocalPosition());
    case NodeChannel::LocalScale:
        return Pack(node->LocalScale());
    case NodeChannel::Rotation:
        return Pack(node->Rotation());
    case NodeChannel::LocalRotation:
        return Pack(node->LocalRotation());
    case NodeChannel::None:
        break;
    }
    return Value{0.0};
}

void TweenManager::Write(Record& r, Node* node, const Value& v) {
    if (r.channel == NodeChannel::None) {
        if (r.set) r.set(v);
        return;
    }
    if (!node) return;
    const auto masked = [&](Vec3 current) {
        const Vec3 next = ToVec3(v);
        for (int a = 0; a < 3; ++a) {
            if (r.axes & (1u << a)) current[a] = next[a];
        }
        return current;
    };
    switch (r.channel) {
    case NodeChannel::Position:
        node->SetPosition(r.axes == 7 ? ToVec3(v) : masked(node->Position()));
        break;
    case NodeChannel::LocalPosition:
        node->SetLocalPosition(r.axes == 7 ? ToVec3(v) : masked(node->LocalPosition()));
        break;
    case NodeChannel::LocalScale:
        node->SetLocalScale(r.axes == 7 ? ToVec3(v) : masked(node->LocalScale()));
        break;
    case NodeChannel::Rotation:
        node->SetRotation(ToQuat(v)); // slerp and Euler results are unit quaternions
        break;
    case NodeChannel::LocalRotation:
        node->SetLocalRotation(ToQuat(v));
        break;
    case NodeChannel::None:
        break;
    }
}

void TweenManager::Capture(Record& r) {
    const Value current = Read(r);
    switch (r.valueKind) {
    case TweenValueKind::Number:
    case TweenValueKind::Integer:
    case TweenValueKind::Jump:
        r.from = current;
        r.to = r.relative ? current + r.extra->given : r.extra->given;
        break;
    case TweenValueKind::RotationFast:
        r.from = current;
        r.to = r.relative ? Pack(ToQuat(current) * ToQuat(r.extra->given)) : r.extra->given;
        break;
    case TweenValueKind::RotationFull: {
        r.from = Pack(math::ToEuler(ToQuat(current)));
        r.to = r.relative ? r.from + r.extra->given : r.extra->given;
        break;
    }
    case TweenValueKind::Path:
        r.from = current;
        BuildPath(r);
        break;
    }
}

void TweenManager::BuildPath(Record& r) {
    // The points the path passes through: the start position, the waypoints, and the start
    // again when closed.
    std::vector<Vec3>& out = r.extra->pathPoints;
    out.clear();
    r.extra->pathLength.clear();
    const Vec3 start = ToVec3(r.from);
    const std::size_t n = r.extra->waypoints.size() + 1 + (r.extra->pathOptions.closed ? 1 : 0);
    const bool curved = r.extra->pathOptions.type != PathType::Linear && n >= 3;
    const std::size_t samples = curved ? (n - 1) * static_cast<std::size_t>(kCurveSamples) + 1 : n;
    out.reserve(samples); // one allocation at most, none when reused lists are big enough
    r.extra->pathLength.reserve(samples);
    const auto point = [&](std::ptrdiff_t i) -> Vec3 {
        if (r.extra->pathOptions.closed) {
            const auto m = static_cast<std::ptrdiff_t>(n - 1); // the last point repeats the first
            i = ((i % m) + m) % m;
        } else {
            i = std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1);
        }
        // Open paths end at the last waypoint; closed ones wrap to the start.
        return i == 0 ? start : r.extra->waypoints[static_cast<std::size_t>(i) - 1];
    };
    if (!curved) {
        for (std::size_t i = 0; i < n; ++i) out.push_back(point(static_cast<std::ptrdiff_t>(i)));
    } else {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const auto s = static_cast<std::ptrdiff_t>(i);
            for (int k = 0; k < kCurveSamples; ++k) {
                out.push_back(CatmullRom(point(s - 1), point(s), point(s + 1), point(s + 2),
                                         static_cast<float>(k) / kCurveSamples));
            }
        }
        out.push_back(point(static_cast<std::ptrdiff_t>(n) - 1));
    }
    double total = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) total += math::Distance(out[i - 1], out[i]);
        r.extra->pathLength.push_back(total);
    }
}

Vec3 TweenManager::PathPoint(const Record& r, double u) const {
    const std::vector<Vec3>& pts = r.extra->pathPoints;
    if (pts.empty()) return ToVec3(r.from);
    const double total = r.extra->pathLength.back();
    if (pts.size() == 1 || total <= 0.0) return pts.front();
    const double d = std::clamp(u, 0.0, 1.0) * total;
    const auto it = std::upper_bound(r.extra->pathLength.begin(), r.extra->pathLength.end(), d);
    if (it == r.extra->pathLength.end()) return pts.back();
    const auto i = static_cast<std::size_t>(it - r.extra->pathLength.begin()); // d lies in segment i-1 .. i
    const double a = r.extra->pathLength[i - 1];
    const double f = (d - a) / (r.extra->pathLength[i] - a);
    return math::LerpUnclamped(pts[i - 1], pts[i], static_cast<float>(f));
}

void TweenManager::Apply(Record& r, Node* node, double eased, int increments) {
    const double e = eased + increments;
    switch (r.valueKind) {
    case TweenValueKind::Number:
        Write(r, node, r.from + (r.to - r.from) * e);
        break;
    case TweenValueKind::Integer: {
        Value v = r.from + (r.to - r.from) * e;
        v.x = std::round(v.x);
        Write(r, node, v);
        break;
    }
    case TweenValueKind::RotationFast:
        Write(r, node, Pack(glm::slerp(ToQuat(r.from), ToQuat(r.to), static_cast<float>(eased))));
        break;
    case TweenValueKind::RotationFull:
        Write(r, node, Pack(math::Euler(ToVec3(r.from + (r.to - r.from) * e))));
        break;
    case TweenValueKind::Jump: {
        Value v = r.from + (r.to - r.from) * eased;
        if (r.jumpCount > 0) {
            const double x = std::clamp(eased, 0.0, 1.0) * r.jumpCount;
            const double local = x >= r.jumpCount ? 0.0 : x - std::floor(x);
            v.y += r.jumpPower * 4.0 * local * (1.0 - local); // one parabola per arc, peak = power
        }
        Write(r, node, v);
        break;
    }
    case TweenValueKind::Path: {
        const Vec3 p = PathPoint(r, eased);
        Write(r, node, Pack(p));
        const float look = r.extra->pathOptions.lookAhead;
        if (look >= 0.0f && node) {
            Vec3 dir;
            if (r.extra->pathOptions.closed) {
                dir = PathPoint(r, std::fmod(eased + look, 1.0)) - p;
            } else if (eased + look <= 1.0) {
                dir = PathPoint(r, eased + look) - p;
            } else {
                dir = p - PathPoint(r, eased - look);
            }
            if (math::Length(dir) > math::kEpsilon) {
                const Quat q = math::LookRotation(dir);
                if (r.channel == NodeChannel::LocalPosition) {
                    node->SetLocalRotation(q);
                } else {
                    node->SetRotation(q);
                }
            }
        }
        break;
    }
    }
}

// --- control -----------------------------------------------------------------------------------

void TweenManager::KillIndex(std::uint32_t index, bool complete) {
    Record& r = Rec(index);
    if (!r.live || r.nested) return;
    if (complete && !r.complete) {
        const bool autoKill = r.autoKill;
        r.autoKill = false;
        CompleteIndex(index);
        r.autoKill = autoKill;
        if (!r.live) return;
    }
    r.live = false;
    if (++r.generation == 0) r.generation = 1;
    --_liveRoots;
    RetireChildren(r);
    // Callbacks are released with the record after the pass (one may be running right now).
    Fire(r, &Extra::onKill);
}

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
            r.busy = true;
            if (r.seqLocal > 0.0) MoveChildren(index, r.seqLocal, 0.0);
            r.busy = false;
            r.seqLocal = -1.0;
        } else {
            Goto(index, 0.0);
        }
        if (!r.live) return;
    }
    r.elapsed = 0.0;
    r.completedLoops = 0;
    r.complete = false;
    r.playing = false;
    if (includeDelay) r.delayElapsed = 0.0;
}

int TweenManager::KillAll(const Object& target, bool complete) {
    const ObjectHandle h = target.Handle();
    int killed = 0;
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        const std::uint32_t index = _roots[i];
        const Record& r = Rec(index);
        if (!r.live || r.nested || !r.hasTarget || r.target != h) continue;
        KillIndex(index, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::RewindAll(const Object& target, bool includeDelay) {
    const ObjectHandle h = target.Handle();
    int rewound = 0;
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        const std::uint32_t index = _roots[i];
        const Record& r = Rec(index);
        if (!r.live || r.nested || !r.hasTarget || r.target != h) continue;
        RewindIndex(index, includeDelay);
        ++rewound;
    }
    return rewound;
}

void TweenManager::KillEverything() {
    for (std::size_t i = 0; i < _roots.size(); ++i) KillIndex(_roots[i], false);
}

} // namespace encore
