// Encore's maths vocabulary: vectors, quaternions, colours and the helpers the game uses.
// Storage and matrix operations come from glm; the conventions are Encore's own:
// Y up, X right, Z forward (left-handed); Euler angles in degrees applied roll, pitch, yaw
// (rotation = Ry * Rx * Rz), read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace encore {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kBack{0.0f, 0.0f, -1.0f};
inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kDown{0.0f, -1.0f, 0.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// The same bits (unlike ==, tells -0 from 0 and finds a NaN equal to itself): for caches that
/// must hand back exactly what a fresh computation would.
inline bool SameBits(float a, float b) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
inline bool SameBits(const Vec3& a, const Vec3& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float fromDeg, float toDeg);
/// An angle in degrees wrapped into [0, 360).
float WrapDegrees(float deg);
/// std::fmod(x, y), bit for bit (the remainder is exact); for 0 <= x < y * 2^28 it is worked out
/// inline in doubles instead of by the library's slow exact loop.
inline float Remainder(float x, float y) {
    if (!(x >= 0.0f && y > 0.0f && x < y * 268435456.0f)) return std::fmod(x, y);
    // The quotient of two floats below 2^28 lies at least 2^-25 from any whole number it is
    // not, far more than a double's rounding moves it, so its truncation is the exact whole part;
    // that times y fits a double's 53 bits, and x minus it is the remainder, exactly.
    const double dy = y;
    const double whole = static_cast<double>(static_cast<std::int64_t>(static_cast<double>(x) / dy));
    return static_cast<float>(static_cast<double>(x) - whole * dy);
}

float Length(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// v scaled to length 1, or zero when v is (almost) zero.
Vec3 Normalized(const Vec3& v);
/// Left-handed cross product in Encore's axes: Cross(up, forward) = right.
Vec3 Cross(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
/// v with its component along planeNormal removed.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
/// Unsigned angle between two directions, degrees in [0, 180].
float Angle(const Vec3& a, const Vec3& b);

/// Rotation from Euler angles in degrees: Ry(y) * Rx(x) * Rz(z).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
/// Euler angles in degrees, each in [0, 360), such that Euler(ToEuler(q)) == q.
Vec3 ToEuler(const Quat& q);
/// Rotation of angleDeg degrees about axis (normalised inside).
Quat AngleAxis(float angleDeg, const Vec3& axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0.0f, 1.0f, 0.0f});
/// Spherical interpolation along the shortest arc, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Rotates from towards to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
/// q scaled to unit length, or the identity when q is (almost) zero. Inline: every rotation set
/// on a node passes here.
inline Quat Normalized(const Quat& q) {
    const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (len < kEpsilon) return kIdentity;
    return Quat{q.w / len, q.x / len, q.y / len, q.z / len};
}
/// The rotation that turns direction from onto direction to.
Quat FromToRotation(const Vec3& from, const Vec3& to);

/// Exponentially damped approach used by followers and cameras: returns the value after dt
/// seconds when `damping` is the time in seconds to cover most of the distance (0 = snap).
float Damp(float current, float target, float damping, float dt);

} // namespace math
} // namespace encore
