// Value tweens: one value (a number, a vector, a colour, a rotation, a jump or a path) moved from
// its start to its end through a node channel or a setter, with eases, loops and arcs.
#include "engine/tween/TweenManager.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace encore {

namespace value_tweens {

// Samples per Catmull-Rom segment for the constant-speed length table.
constexpr int kCurveSamples = 16;

TweenManager::Value Pack(const Vec3& v) { return {v.x, v.y, v.z, 0.0}; }
TweenManager::Value Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 ToVec3(const TweenManager::Value& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
// The Quat constructor takes w first, while Value keeps it last.
Quat ToQuat(const TweenManager::Value& v) {
    return Quat(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// The curve runs from p1 at t = 0 to p2 at t = 1. The outer points p0 and p3 only shape the
// tangents, so neighbouring segments meet with the same direction.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace value_tweens

using value_tweens::CatmullRom;
using value_tweens::kCurveSamples;
using value_tweens::Pack;
using value_tweens::ToQuat;
using value_tweens::ToVec3;

// The end is kept as given, and Capture works out the real from and to when the tween starts. A
// negative or non-finite duration becomes 0, which makes the tween finish on its first move.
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

// Like CreateValue, but the value is read from and written to the node itself. Bits 0, 1 and 2 of
// axes stand for x, y and z in the position and scale channels; Write ignores them for rotations.
Tween TweenManager::CreateNode(Node& node, NodeChannel channel, TweenValueKind kind, const Value& to, float duration,
                               std::uint8_t axes) {
    const std::uint32_t index = Allocate(Kind::Value);
    Record& r = Rec(index);
    r.valueKind = kind;
    r.channel = channel;
    r.axes = axes;
    r.hasTarget = true;
    r.target = node.Handle();
    // A tween made on a sleeping node is set aside by the next ApplyPark.
    if (node.AsleepInHierarchy()) _parkPending = true;
    r.extra->given = to;
    r.duration = std::isfinite(duration) ? std::max(0.0, static_cast<double>(duration)) : 0.0;
    return HandleOf(index);
}

void TweenManager::SetJump(Tween tween, float power, int count) {
    if (Record* r = Find(tween)) {
        r->jumpPower = std::isfinite(power) ? power : 0.0f;
        // With a count of 0 the tween has no arcs and moves in a straight line.
        r->jumpCount = std::max(count, 0);
    }
}

// The points are copied and leave out the start position, which BuildPath puts in front once it is
// known.
void TweenManager::SetPath(Tween tween, const std::vector<Vec3>& points, const PathOptions& options) {
    if (Record* r = Find(tween)) {
        // Spare lists are fetched only when the record's own list is too small, before assign
        // would have to allocate.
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
    // An entry is dropped once the swap has left it without memory worth keeping; otherwise it
    // stays for the next path.
    if (spare.waypoints.capacity() == 0 && spare.pathPoints.capacity() == 0) _sparePaths.pop_back();
}

// Places the tween at play time t, forwards or backwards, from t alone rather than from the last
// step. With a duration of 2, three loops and t = 5, it shows loop 2 at progress 0.5. The value is
// written and the state stored before any callback runs, so callbacks see the new position.
void TweenManager::GotoValue(std::uint32_t index, double t) {
    Record& r = Rec(index);
    Object* target = nullptr;
    if (r.hasTarget && !(target = ObjectTable::Resolve(r.target))) {
        r.targetLost = true; // nothing to move: the owner (or the sequence) ends it
        return;
    }
    if (!r.started) {
        // The start values must exist before Apply can use them. A callback may also kill the
        // tween here, in which case nothing is written.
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
        // The end counts as progress 1 of the last loop, not progress 0 of a loop that never
        // comes, which would show the start value again. For two Yoyo loops the last one runs
        // backwards, so the tween rests at its start.
        loop = std::max(loops, 1) - 1;
    } else if (r.duration > 0.0) {
        const double loops01 = t / r.duration;
        // Above zero and below 2^52 a truncation is the floor, in fewer steps.
        const double whole = loops01 > 0.0 && loops01 < 4503599627370496.0
                                 ? static_cast<double>(static_cast<std::int64_t>(loops01))
                                 : std::floor(loops01);
        loop = static_cast<int>(whole);
        progress = loops01 - whole;
    }
    const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double eased = Evaluate(r.ease, static_cast<float>(backwards ? 1.0 - progress : progress));
    // The count of finished loops is passed on so that each new loop continues where the one
    // before ended.
    const int increments = r.loopType == LoopType::Incremental ? loop : 0;
    Apply(r, r.channel == NodeChannel::None ? nullptr : static_cast<Node*>(target), eased, increments);
    r.elapsed = t;
    r.complete = done;
    Fire(r, &Extra::onUpdate);
    // When done, the last loop counts as finished too. A large step reports every loop it passed:
    // going from loop 0 to loop 2 fires onStepComplete twice.
    const int finished = done ? std::max(loops, 1) : loop;
    // Lowering the count lets the same loops report again when a surrounding sequence replays this
    // tween.
    if (finished < r.completedLoops) r.completedLoops = finished; // moved backwards
    while (r.live && r.completedLoops < finished) {
        ++r.completedLoops;
        Fire(r, &Extra::onStepComplete);
    }
    if (done && r.live) Fire(r, &Extra::onComplete);
}

// A missing getter or node reads as zero, so the tween then starts from there.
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

// Hands the value to the setter, or to the node property the channel names. Without a setter or
// node nothing happens.
void TweenManager::Write(Record& r, Node* node, const Value& v) {
    if (r.channel == NodeChannel::None) {
        if (r.set) r.set(v);
        return;
    }
    if (!node) return;
    // The other axes are read from the node at the moment of writing, so whatever else moves them
    // is kept. With axes = 2, only y is replaced.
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

// Fixes both ends of the tween from the value the target has now. For a relative tween the given
// value is a change: from 3, a given 2 ends at 5.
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
        // The given rotation is multiplied on the right, so it turns about the target's own
        // current axes.
        r.to = r.relative ? Pack(ToQuat(current) * ToQuat(r.extra->given)) : r.extra->given;
        break;
    case TweenValueKind::RotationFull: {
        // Angles are kept as Euler degrees, because a quaternion cannot tell a full turn from
        // none. A relative 360 from 10 ends at 370.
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
    // Counts the start, the waypoints and, when closed, the start once more, so a path without
    // waypoints still has one point.
    const std::size_t n = r.extra->waypoints.size() + 1 + (r.extra->pathOptions.closed ? 1 : 0);
    // With fewer than three points there is nothing to bend, and the path stays a straight line.
    const bool curved = r.extra->pathOptions.type != PathType::Linear && n >= 3;
    // Four points make three segments, which gives 3 * 16 + 1 = 49 samples.
    const std::size_t samples = curved ? (n - 1) * static_cast<std::size_t>(kCurveSamples) + 1 : n;
    out.reserve(samples); // one allocation at most, none when reused lists are big enough
    r.extra->pathLength.reserve(samples);
    // Gives the neighbours CatmullRom needs beyond the ends. An open path repeats its end points,
    // while a closed one wraps round, so the curve is smooth across the start as well.
    const auto point = [&](std::ptrdiff_t i) -> Vec3 {
        if (r.extra->pathOptions.closed) {
            const auto m = static_cast<std::ptrdiff_t>(n - 1); // the last point repeats the first
            // The remainder of a negative number is negative in C++, hence the second step: with m
            // = 4, index -1 becomes 3, the last waypoint.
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
        // Each segment stops at 15/16 of its way, since its end is the next one's first sample.
        // The final point has no next segment and is added here.
        out.push_back(point(static_cast<std::ptrdiff_t>(n) - 1));
    }
    // Each entry is the distance travelled up to that point, beginning with 0: points at 0, 3 and
    // 7 on a line give 0, 3, 7. PathPoint searches this list, which never falls.
    double total = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) total += math::Distance(out[i - 1], out[i]);
        r.extra->pathLength.push_back(total);
    }
}

// Finds the point at fraction u of the path's length, so that speed does not depend on how the
// points are spaced. With lengths 0, 3, 7 and u = 0.5, d is 3.5, which lies 0.125 into the second
// segment.
Vec3 TweenManager::PathPoint(const Record& r, double u) const {
    const std::vector<Vec3>& pts = r.extra->pathPoints;
    if (pts.empty()) return ToVec3(r.from);
    const double total = r.extra->pathLength.back();
    if (pts.size() == 1 || total <= 0.0) return pts.front();
    // An ease that overshoots stays at the ends of the path.
    const double d = std::clamp(u, 0.0, 1.0) * total;
    // The first length strictly above d is taken, so repeated points, which add no length, are
    // skipped and the division below never has a zero divisor.
    const auto it = std::upper_bound(r.extra->pathLength.begin(), r.extra->pathLength.end(), d);
    if (it == r.extra->pathLength.end()) return pts.back();
    const auto i = static_cast<std::size_t>(it - r.extra->pathLength.begin()); // d lies in segment i-1 .. i
    const double a = r.extra->pathLength[i - 1];
    const double f = (d - a) / (r.extra->pathLength[i] - a);
    return math::LerpUnclamped(pts[i - 1], pts[i], static_cast<float>(f));
}

// Keeps the last conversion, so that calls in a row with the same angles convert them once.
Quat TweenManager::EulerOf(const Vec3& degrees) {
    if (!math::SameBits(degrees, _eulerIn)) {
        _eulerIn = degrees;
        _eulerOut = math::Euler(degrees);
    }
    return _eulerOut;
}

void TweenManager::Apply(Record& r, Node* node, double eased, int increments) {
    // Finished loops shift the value by whole changes: from 0 to 10, loop 2 at 0.5 gives e = 2.5
    // and the value 25. Kinds that use eased alone repeat the same move under Incremental.
    const double e = eased + increments;
    switch (r.valueKind) {
    case TweenValueKind::Number:
        Write(r, node, r.from + (r.to - r.from) * e);
        break;
    case TweenValueKind::Integer: {
        Value v = r.from + (r.to - r.from) * e;
        // Rounding comes after the interpolation, and from and to stay exact, so no error builds
        // up.
        v.x = std::round(v.x);
        Write(r, node, v);
        break;
    }
    case TweenValueKind::RotationFast:
        // Slerp takes the shorter way round, whatever the signs of the two quaternions.
        Write(r, node, Pack(glm::slerp(ToQuat(r.from), ToQuat(r.to), static_cast<float>(eased))));
        break;
    case TweenValueKind::RotationFull:
        Write(r, node, Pack(EulerOf(ToVec3(r.from + (r.to - r.from) * e))));
        break;
    case TweenValueKind::Jump: {
        Value v = r.from + (r.to - r.from) * eased;
        if (r.jumpCount > 0) {
            // Eased progress is spread over the arcs: with two jumps, 0.25 gives x = 0.5, the top
            // of the first arc. The clamp keeps an overshooting ease from adding further arcs.
            const double x = std::clamp(eased, 0.0, 1.0) * r.jumpCount;
            const double local = x >= r.jumpCount ? 0.0 : x - std::floor(x);
            // The height is added to the straight move, so a jump to a higher place still lands on
            // its end value.
            v.y += r.jumpPower * 4.0 * local * (1.0 - local); // one parabola per arc, peak = power
        }
        Write(r, node, v);
        break;
    }
    case TweenValueKind::Path: {
        const Vec3 p = PathPoint(r, eased);
        Write(r, node, Pack(p));
        const float look = r.extra->pathOptions.lookAhead;
        // A path driven through a setter has no node here and turns nothing.
        if (look >= 0.0f && node) {
            Vec3 dir;
            if (r.extra->pathOptions.closed) {
                // On a closed path the look-ahead passes the start: 0.95 with 0.1 looks at 0.05.
                dir = PathPoint(r, std::fmod(eased + look, 1.0)) - p;
            } else if (eased + look <= 1.0) {
                dir = PathPoint(r, eased + look) - p;
            } else {
                // Near the end of an open path no point lies far enough ahead, so the heading
                // comes from the point the same distance behind.
                dir = p - PathPoint(r, eased - look);
            }
            // Two points that fall together give no direction, so the node keeps the rotation it
            // has.
            if (math::Length(dir) > math::kEpsilon) {
                const Quat q = math::LookRotation(dir);
                // Local points lie in the parent's space, and so does the direction between them,
                // which must therefore set the local rotation.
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

} // namespace encore
