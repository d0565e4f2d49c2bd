#include "engine/physics/TriggerOverlap.h"

#include <algorithm>
#include <cmath>

namespace encore::physics_internal {

namespace {

struct Segment {
    btVector3 a;
    btVector3 b;
};

Segment SegmentOf(const PlacedVolume& v) {
    const btVector3 along = v.pose.getBasis().getColumn(v.axis) * v.halfLength;
    return {v.pose.getOrigin() - along, v.pose.getOrigin() + along};
}

/// Squared distance between two segments (either may be a point).
btScalar SegmentSegment2(const Segment& s, const Segment& t) {
    const btVector3 d1 = s.b - s.a;
    const btVector3 d2 = t.b - t.a;
    const btVector3 r = s.a - t.a;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    btScalar u = 0;
    btScalar v = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        v = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            u = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            u = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            v = (b * u + f) / e;
            if (v < 0) {
                v = 0;
                u = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (v > 1) {
                v = 1;
                u = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((s.a + d1 * u) - (t.a + d2 * v)).length2();
}

/// Signed distance from a point to a box centred on the origin: negative inside (the depth to
/// the nearest face).
btScalar PointBox(const btVector3& p, const btVector3& half) {
    const btVector3 d = p.absolute() - half;
    const btVector3 outside(std::max(d.x(), btScalar(0)), std::max(d.y(), btScalar(0)), std::max(d.z(), btScalar(0)));
    const btScalar out = outside.length2();
    if (out > 0) return std::sqrt(out);
    return std::max({d.x(), d.y(), d.z()});
}

/// Box against a swept segment, in the box's frame.
btScalar BoxSegment(const PlacedVolume& box, const PlacedVolume& round) {
    const btTransform toBox = box.pose.inverse();
    const Segment world = SegmentOf(round);
    const Segment s{toBox(world.a), toBox(world.b)};
    const btVector3& h = box.halfExtents;
    // Where the segment runs through the box: the part inside is found by clipping to the slabs.
    const btVector3 dir = s.b - s.a;
    btScalar enter = 0;
    btScalar leave = 1;
    bool crosses = true;
    for (int i = 0; i < 3 && crosses; ++i) {
        if (std::fabs(dir[i]) <= SIMD_EPSILON) {
            crosses = std::fabs(s.a[i]) <= h[i];
            continue;
        }
        btScalar t0 = (-h[i] - s.a[i]) / dir[i];
        btScalar t1 = (h[i] - s.a[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        crosses = enter <= leave;
    }
    if (crosses) return PointBox(s.a + dir * ((enter + leave) * btScalar(0.5)), h) - round.radius;
    // Apart: the nearest points are an end of the segment and the box, or the segment and an edge.
    btScalar nearest2 = std::min(PointBox(s.a, h), PointBox(s.b, h));
    nearest2 *= nearest2;
    if (dir.length2() > SIMD_EPSILON) {
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            for (int corner = 0; corner < 4; ++corner) {
                btVector3 e0;
                e0[axis] = -h[axis];
                e0[u] = (corner & 1) ? h[u] : -h[u];
                e0[v] = (corner & 2) ? h[v] : -h[v];
                btVector3 e1 = e0;
                e1[axis] = h[axis];
                nearest2 = std::min(nearest2, SegmentSegment2(s, Segment{e0, e1}));
            }
        }
    }
    return std::sqrt(nearest2) - round.radius;
}

/// Two boxes: the largest gap along the 15 axes that can separate them (negative when none does).
btScalar BoxBox(const PlacedVolume& a, const PlacedVolume& b) {
    const btMatrix3x3& ra = a.pose.getBasis();
    const btMatrix3x3& rb = b.pose.getBasis();
    const btVector3 between = b.pose.getOrigin() - a.pose.getOrigin();
    btVector3 axesA[3];
    btVector3 axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = ra.getColumn(i);
        axesB[i] = rb.getColumn(i);
    }
    const auto gap = [&](const btVector3& axis) {
        btScalar reach = 0;
        for (int i = 0; i < 3; ++i) {
            reach += a.halfExtents[i] * std::fabs(axesA[i].dot(axis)) + b.halfExtents[i] * std::fabs(axesB[i].dot(axis));
        }
        return std::fabs(between.dot(axis)) - reach;
    };
    btScalar widest = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        widest = std::max({widest, gap(axesA[i]), gap(axesB[i])});
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const btVector3 axis = axesA[i].cross(axesB[j]);
            const btScalar length2 = axis.length2();
            if (length2 < btScalar(1e-6)) continue; // parallel edges: the face axes decide
            widest = std::max(widest, gap(axis / std::sqrt(length2)));
        }
    }
    return widest;
}

} // namespace

btScalar Separation(const PlacedVolume& a, const PlacedVolume& b) {
    if (a.box && b.box) return BoxBox(a, b);
    if (a.box) return BoxSegment(a, b);
    if (b.box) return BoxSegment(b, a);
    return std::sqrt(SegmentSegment2(SegmentOf(a), SegmentOf(b))) - a.radius - b.radius;
}

} // namespace encore::physics_internal
