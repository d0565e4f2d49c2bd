// Transform helpers on a node: turning towards a point about the vertical axis, replacing one
// axis of the scale or of the Euler rotation, and listing the active direct children.
// Angles are degrees; an axis value outside X, Y, Z leaves the node unchanged.
#pragma once

#include "engine/math/Math.h"
#include "game/core/ParamType.h"

#include <vector>

namespace encore {

class Node;

struct TransformExtensions {
    /// Turns the node so that its forward points at the target's horizontal direction (world
    /// space); the height difference is ignored. A target straight above or below the node
    /// (no horizontal direction) leaves it unchanged.
    static void LookYToTarget(Node& transform, const Vec3& target);
    /// Replaces one component of the local scale.
    static void SetScale(Node& transform, ParamType axis, float value);
    /// Replaces one Euler angle (degrees) of the world rotation, keeping the other two.
    static void SetRotation(Node& transform, ParamType axis, float value);
    /// Replaces one Euler angle (degrees) of the local rotation, keeping the other two.
    static void SetLocalRotation(Node& transform, ParamType axis, float value);
    /// The direct children whose own active flag is set, in child order.
    static std::vector<Node*> GetActiveChilds(const Node& transform);
};

} // namespace encore
