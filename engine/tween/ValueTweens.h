// Builders for tweens of any value reached through a getter and a setter: floats (alpha, fill
// amount), integers (counters), Vec2/Vec3 (anchored positions, sizes), colours, quaternions and
// jumps. The UI and the renderer use these without the tween engine knowing their types; bind
// the tween to its owner with SetTarget so that it dies with it.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

namespace encore {

/// How a value type travels packed in the tween engine's four doubles.
template <class T>
struct TweenPacking;

template <>
struct TweenPacking<float> {
    static constexpr TweenValueKind kKind = TweenValueKind::Number;
    static TweenManager::Value Pack(float v) { return {v, 0.0, 0.0, 0.0}; }
    static float Unpack(const TweenManager::Value& v) { return static_cast<float>(v.x); }
};
template <>
struct TweenPacking<int> {
    static constexpr TweenValueKind kKind = TweenValueKind::Integer;
    static TweenManager::Value Pack(int v) { return {v, 0.0, 0.0, 0.0}; }
    static int Unpack(const TweenManager::Value& v) { return static_cast<int>(std::lround(v.x)); }
};
template <>
struct TweenPacking<Vec2> {
    static constexpr TweenValueKind kKind = TweenValueKind::Number;
    static TweenManager::Value Pack(const Vec2& v) { return {v.x, v.y, 0.0, 0.0}; }
    static Vec2 Unpack(const TweenManager::Value& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
};
template <>
struct TweenPacking<Vec3> {
    static constexpr TweenValueKind kKind = TweenValueKind::Number;
    static TweenManager::Value Pack(const Vec3& v) { return {v.x, v.y, v.z, 0.0}; }
    static Vec3 Unpack(const TweenManager::Value& v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }
};
template <>
struct TweenPacking<Color> {
    static constexpr TweenValueKind kKind = TweenValueKind::Number;
    static TweenManager::Value Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const TweenManager::Value& v) {
        return Color{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), static_cast<float>(v.w)};
    }
};
template <>
struct TweenPacking<Quat> {
    static constexpr TweenValueKind kKind = TweenValueKind::RotationFast;
    static TweenManager::Value Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
    static Quat Unpack(const TweenManager::Value& v) {
        return Quat(static_cast<float>(v.w), static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
    }
};

namespace detail {
template <class T, class Get, class Set>
Tween MakeValueTween(TweenValueKind kind, Get get, Set set, const TweenManager::Value& to, float duration) {
    using P = TweenPacking<T>;
    return TweenManager::Get().CreateValue(
        kind, [g = std::move(get)]() { return P::Pack(static_cast<T>(g())); },
        [s = std::move(set)](const TweenManager::Value& v) { s(P::Unpack(v)); }, to, duration);
}
} // namespace detail

/// Tweens the value behind `get`/`set` from its value at the start to `to` over `duration`
/// seconds. T is float, int (rounded to the nearest), Vec2, Vec3, Color or Quat (shortest arc).
template <class T, class Get, class Set>
Tween TweenTo(Get get, Set set, const T& to, float duration) {
    return detail::MakeValueTween<T>(TweenPacking<T>::kKind, std::move(get), std::move(set),
                                     TweenPacking<T>::Pack(to), duration);
}

/// Tweens a rotation to the Euler angles `toDegrees`; FullWay turns through every degree
/// between the start angles (read back in [0, 360)) and the end ones, even beyond 360.
template <class Get, class Set>
Tween TweenRotationTo(Get get, Set set, const Vec3& toDegrees, float duration, RotateMode mode = RotateMode::Shortest) {
    if (mode == RotateMode::Shortest) {
        return TweenTo<Quat>(std::move(get), std::move(set), math::Euler(toDegrees), duration);
    }
    return detail::MakeValueTween<Quat>(TweenValueKind::RotationFull, std::move(get), std::move(set),
                                        TweenPacking<Vec3>::Pack(toDegrees), duration);
}

/// Jumps the Vec2 or Vec3 value behind `get`/`set` to `to`: `count` arcs of height `power`
/// (along Y) over `duration` seconds.
template <class T, class Get, class Set>
Tween TweenJumpTo(Get get, Set set, const T& to, float power, int count, float duration) {
    Tween t = detail::MakeValueTween<T>(TweenValueKind::Jump, std::move(get), std::move(set),
                                        TweenPacking<T>::Pack(to), duration);
    TweenManager::Get().SetJump(t, power, count);
    return t;
}

/// A new, empty sequence (playing; it starts at the next update).
inline Tween NewSequence() { return TweenManager::Get().CreateSequence(); }

/// Kills every tween bound to `target` (with complete = true they jump to their end first).
inline int KillTweens(const Object& target, bool complete = false) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(target, complete) : 0;
}
/// Rewinds every tween bound to `target` to its start and pauses it.
inline int RewindTweens(const Object& target, bool includeDelay = true) {
    TweenManager* m = TweenManager::Current();
    return m ? m->RewindAll(target, includeDelay) : 0;
}

} // namespace encore
