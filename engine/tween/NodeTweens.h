// Builders for tweens of a Node's transform: moves (world or local, all axes or one), scales,
// rotations (shortest or the full way), jumps and paths. Each tween is bound to the node: it is
// killed when the node is destroyed, and KillTweens(node) reaches it.
#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

#include <vector>

namespace encore {

class Node;

/// Moves the world position to `to` (world space) over `duration` seconds.
Tween TweenMove(Node& node, const Vec3& to, float duration);
/// Moves the local position (parent space).
Tween TweenLocalMove(Node& node, const Vec3& to, float duration);
/// Moves one axis of the world position (axis 0 = x, 1 = y, 2 = z); the others stay free.
Tween TweenMoveAxis(Node& node, int axis, float to, float duration);
/// Moves one axis of the local position.
Tween TweenLocalMoveAxis(Node& node, int axis, float to, float duration);
inline Tween TweenMoveY(Node& node, float to, float duration) { return TweenMoveAxis(node, 1, to, duration); }
inline Tween TweenLocalMoveY(Node& node, float to, float duration) { return TweenLocalMoveAxis(node, 1, to, duration); }
/// Scales the local scale to `to`.
Tween TweenScale(Node& node, const Vec3& to, float duration);
/// Scales uniformly to `to` on every axis.
Tween TweenScale(Node& node, float to, float duration);
/// Rotates the world rotation to the Euler angles `toDegrees`.
Tween TweenRotate(Node& node, const Vec3& toDegrees, float duration, RotateMode mode = RotateMode::Shortest);
/// Rotates the local rotation to the Euler angles `toDegrees`.
Tween TweenLocalRotate(Node& node, const Vec3& toDegrees, float duration, RotateMode mode = RotateMode::Shortest);
/// Rotates the world rotation to `to` along the shortest arc.
Tween TweenRotate(Node& node, const Quat& to, float duration);
/// Jumps the world position to `to`: `count` arcs of height `power` (world units) on top of the
/// straight move.
Tween TweenJump(Node& node, const Vec3& to, float power, int count, float duration);
/// Jumps the local position.
Tween TweenLocalJump(Node& node, const Vec3& to, float power, int count, float duration);
/// Moves the world position along a path from the position at the start through `points`
/// (world space), at constant speed.
Tween TweenPath(Node& node, const std::vector<Vec3>& points, float duration, const PathOptions& options = {});
/// Moves the local position along a path of local points.
Tween TweenLocalPath(Node& node, const std::vector<Vec3>& points, float duration, const PathOptions& options = {});

} // namespace encore
