/*
 * Computes angle, vector and rotation helpers on top of glm. Angles come in and go out in degrees
 * and become radians only around the trigonometric calls. Degenerate input, such as a zero axis or
 * direction, is caught against kEpsilon and gets a plain fallback where a division would yield
 * NaN. The larger operations are built from the smaller: RotateTowards measures with Angle and
 * hands a fraction to Slerp, and FromToRotation ends in AngleAxis. Nothing is kept between calls.
 */
#include "engine/math/Math.h"

namespace encore::math {

float InverseLerp(float a, float b, float v) {
    if (std::fabs(b - a) < kEpsilon) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative remainder such as -1e-8 rounds to exactly 360 when 360 is added, so it is
    // brought back to 0 to keep the result below 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float DeltaAngle(float fromDeg, float toDeg) {
    float d = WrapDegrees(toDeg - fromDeg);
    // The wrapped difference lies in [0, 360); above 180 the way back is shorter. From 10 to 350
    // the difference is 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Distance(const Vec3& a, const Vec3& b) { return Length(a - b); }

Vec3 Normalized(const Vec3& v) {
    const float len = Length(v);
    return len < kEpsilon ? Vec3{0.0f} : v / len;
}

Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    if (sq < kEpsilon) return v;
    // Dividing by the squared length means the normal need not be unit: v (3, 4, 0) with normal
    // (0, 2, 0) loses 8 / 4 = 2 normals and leaves (3, 0, 0).
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

float Angle(const Vec3& a, const Vec3& b) {
    const float denom = Length(a) * Length(b);
    if (denom < kEpsilon) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos gives NaN.
    return std::acos(Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

Quat AngleAxis(float angleDeg, const Vec3& axis) {
    const Vec3 n = Normalized(axis);
    if (Length(n) < kEpsilon) return kIdentity;
    return glm::angleAxis(angleDeg * kDegToRad, n);
}

Quat Euler(const Vec3& d) {
    // The axes are unit already: the same quaternions as AngleAxis without normalizing them.
    return glm::angleAxis(d.y * kDegToRad, kUp) * glm::angleAxis(d.x * kDegToRad, kRight) *
           glm::angleAxis(d.z * kDegToRad, kForward);
}

Vec3 ToEuler(const Quat& qIn) {
    const Mat3 m = glm::mat3_cast(Normalized(qIn));
    // glm is column-major: m[col][row]. With M = Ry Rx Rz, row 1 col 2 = -sin(x).
    const float m12 = m[2][1];
    float x, y, z;
    // asin gives -90 to 90 degrees before wrapping, so a pitch of -30 is returned as 330.
    x = std::asin(Clamp(-m12, -1.0f, 1.0f));
    if (std::fabs(m12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (Length(f) < kEpsilon) return kIdentity;
    Vec3 r = Normalized(Cross(up, f));
    if (Length(r) < kEpsilon) {
        // Forward is parallel to up: pick any right that is perpendicular.
        r = Normalized(Cross(std::fabs(f.z) < 0.9f ? kForward : kRight, f));
        if (Length(r) < kEpsilon) r = kRight;
    }
    const Vec3 u = Cross(f, r);
    Mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return Normalized(glm::quat_cast(m));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat bb = b;
    float cosTheta = glm::dot(a, b);
    // b and -b are the same rotation, so flipping the sign picks the shorter arc.
    if (cosTheta < 0.0f) {
        bb = -b;
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below would divide by it;
    // a normalized straight blend is close enough there.
    if (cosTheta > 0.9995f) {
        return Normalized(Quat{a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                               a.z + (bb.z - a.z) * t});
    }
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Normalized(Quat{a.w * wa + bb.w * wb, a.x * wa + bb.x * wb, a.y * wa + bb.y * wb, a.z * wa + bb.z * wb});
}

float Angle(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise for tiny angles, where acos does not.
    const Quat r = Inverse(Normalized(a)) * Normalized(b);
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < kEpsilon) return to;
    // With 90 degrees between the two and maxDegrees 30, t is 1/3. A negative maxDegrees gives a
    // negative t, which Slerp clamps to 0, so the rotation stays at from.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    const float d = Dot(a, b);
    if (d > 0.999999f) return kIdentity;
    if (d < -0.999999f) {
        // Opposite directions have a zero cross product, so the half turn needs another
        // perpendicular axis; kUp steps in when a lies along X.
        Vec3 axis = Cross(kRight, a);
        if (Length(axis) < kEpsilon) axis = Cross(kUp, a);
        return AngleAxis(180.0f, axis);
    }
    return AngleAxis(std::acos(Clamp(d, -1.0f, 1.0f)) * kRadToDeg, Cross(a, b));
}

float Damp(float current, float target, float damping, float dt) {
    if (damping <= 0.0f) return target;
    // Cover about 99% of the gap in `damping` seconds, independent of the frame rate.
    const float k = 1.0f - std::exp(-4.6f * dt / damping);
    // Because k comes from an exponential, steps add up: with damping 1, one step of 0.5 covers
    // about 90% of the gap and a second brings it to 99%.
    return current + (target - current) * k;
}

} // namespace encore::math
