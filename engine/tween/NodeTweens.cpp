/*
 * Turns calls on a node's transform into tweens created by the TweenManager. Each public builder
 * picks a channel (world or local position, rotation, or local scale) and a value kind, packs the
 * end value into four doubles and calls CreateNode, directly or through a helper. World and local
 * variants differ only in the channel. Jumps and paths need a second call on the new tween for
 * their extra settings.
 */
#include "engine/tween/NodeTweens.h"

#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace encore {

namespace {

// A vector leaves the fourth slot at 0; a quaternion fills all four, with w last.
TweenManager::Value PackNodeValue(const Vec3& v) { return {v.x, v.y, v.z, 0.0}; }
TweenManager::Value PackNodeValue(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// FullWay hands over the raw angles, because a quaternion cannot tell 370 degrees from 10. Every
// other mode converts to a quaternion first, so a turn to y = 370 ends, and travels, as one to y =
// 10.
Tween Rotation(Node& node, NodeChannel channel, const Vec3& toDegrees, float duration, RotateMode mode) {
    if (mode == RotateMode::FullWay) {
        return TweenManager::Get().CreateNode(node, channel, TweenValueKind::RotationFull, PackNodeValue(toDegrees), duration);
    }
    return TweenManager::Get().CreateNode(node, channel, TweenValueKind::RotationFast, PackNodeValue(math::Euler(toDegrees)),
                                          duration);
}

Tween Axis(Node& node, NodeChannel channel, int axis, float to, float duration) {
    // Checked before v[axis] is written. The empty handle returned makes chained setters do
    // nothing, so callers need no check of their own.
    if (axis < 0 || axis > 2) {
        Log::Error("Tween: axis must be 0 (x), 1 (y) or 2 (z)");
        return {};
    }
    Vec3 v{0.0f};
    v[axis] = to;
    // The mask has one bit per axis: axis 1 gives 1 << 1 = 2, so with to = 5 the value is (0, 5,
    // 0) and only y is driven. The zeros are fillers, not targets.
    return TweenManager::Get().CreateNode(node, channel, TweenValueKind::Number, PackNodeValue(v), duration,
                                          static_cast<std::uint8_t>(1u << axis));
}

Tween Jump(Node& node, NodeChannel channel, const Vec3& to, float power, int count, float duration) {
    TweenManager& m = TweenManager::Get();
    // The packed value holds only the landing point; arc height and count follow through SetJump,
    // which needs the handle of the tween just made.
    Tween t = m.CreateNode(node, channel, TweenValueKind::Jump, PackNodeValue(to), duration);
    m.SetJump(t, power, count);
    return t;
}

Tween Path(Node& node, NodeChannel channel, const std::vector<Vec3>& points, float duration,
           const PathOptions& options) {
    TweenManager& m = TweenManager::Get();
    // The end value is a plain zero because the points do not fit in it; SetPath supplies them
    // together with the options.
    Tween t = m.CreateNode(node, channel, TweenValueKind::Path, TweenManager::Value{0.0}, duration);
    m.SetPath(t, points, options);
    return t;
}

} // namespace

Tween TweenMove(Node& node, const Vec3& to, float duration) {
    return TweenManager::Get().CreateNode(node, NodeChannel::Position, TweenValueKind::Number, PackNodeValue(to), duration);
}

Tween TweenLocalMove(Node& node, const Vec3& to, float duration) {
    return TweenManager::Get().CreateNode(node, NodeChannel::LocalPosition, TweenValueKind::Number, PackNodeValue(to), duration);
}

Tween TweenMoveAxis(Node& node, int axis, float to, float duration) {
    return Axis(node, NodeChannel::Position, axis, to, duration);
}

Tween TweenLocalMoveAxis(Node& node, int axis, float to, float duration) {
    return Axis(node, NodeChannel::LocalPosition, axis, to, duration);
}

Tween TweenScale(Node& node, const Vec3& to, float duration) {
    return TweenManager::Get().CreateNode(node, NodeChannel::LocalScale, TweenValueKind::Number, PackNodeValue(to), duration);
}

// Vec3{to} puts the same number on all three axes, then the vector overload does the work.
Tween TweenScale(Node& node, float to, float duration) { return TweenScale(node, Vec3{to}, duration); }

Tween TweenRotate(Node& node, const Vec3& toDegrees, float duration, RotateMode mode) {
    return Rotation(node, NodeChannel::Rotation, toDegrees, duration, mode);
}

Tween TweenLocalRotate(Node& node, const Vec3& toDegrees, float duration, RotateMode mode) {
    return Rotation(node, NodeChannel::LocalRotation, toDegrees, duration, mode);
}

Tween TweenRotate(Node& node, const Quat& to, float duration) {
    // The target is already an orientation, so no mode is needed: this is the same kind that the
    // Shortest mode uses.
    return TweenManager::Get().CreateNode(node, NodeChannel::Rotation, TweenValueKind::RotationFast, PackNodeValue(to), duration);
}

Tween TweenJump(Node& node, const Vec3& to, float power, int count, float duration) {
    return Jump(node, NodeChannel::Position, to, power, count, duration);
}

Tween TweenLocalJump(Node& node, const Vec3& to, float power, int count, float duration) {
    return Jump(node, NodeChannel::LocalPosition, to, power, count, duration);
}

Tween TweenPath(Node& node, const std::vector<Vec3>& points, float duration, const PathOptions& options) {
    return Path(node, NodeChannel::Position, points, duration, options);
}

Tween TweenLocalPath(Node& node, const std::vector<Vec3>& points, float duration, const PathOptions& options) {
    return Path(node, NodeChannel::LocalPosition, points, duration, options);
}

} // namespace encore
