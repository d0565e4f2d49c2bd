/*
 * Changes one part of a node's transform by reading the current vector, replacing a component and
 * writing the whole vector back, which is how the other two axes are carried over.
 */
#include "game/core/TransformExtensions.h"

#include "engine/scene/Node.h"

namespace encore {

namespace {
bool IsAxis(ParamType axis) { return axis == ParamType::X || axis == ParamType::Y || axis == ParamType::Z; }
int Index(ParamType axis) { return static_cast<int>(axis); }
} // namespace

void TransformExtensions::LookYToTarget(Node& transform, const Vec3& target) {
    Vec3 direction = target - transform.Position();
    // Dropping the height leaves a pure heading: from the origin to (3, 5, 4) the direction
    // becomes (3, 0, 4), of length 5. A length near zero gives no heading to build a rotation
    // from.
    direction.y = 0.0f;
    if (math::Length(direction) <= math::kEpsilon) return;
    transform.SetRotation(math::LookRotation(direction, math::kUp));
}

void TransformExtensions::SetScale(Node& transform, ParamType axis, float value) {
    // An enum can hold a number cast from elsewhere, and 3 would index past the vector's z.
    if (!IsAxis(axis)) return;
    Vec3 scale = transform.LocalScale();
    scale[Index(axis)] = value;
    transform.SetLocalScale(scale);
}

void TransformExtensions::SetRotation(Node& transform, ParamType axis, float value) {
    if (!IsAxis(axis)) return;
    Vec3 euler = transform.EulerAngles();
    euler[Index(axis)] = value;
    transform.SetEulerAngles(euler);
}

void TransformExtensions::SetLocalRotation(Node& transform, ParamType axis, float value) {
    if (!IsAxis(axis)) return;
    Vec3 euler = transform.LocalEulerAngles();
    euler[Index(axis)] = value;
    transform.SetLocalEulerAngles(euler);
}

std::vector<Node*> TransformExtensions::GetActiveChilds(const Node& transform) {
    // The list is separate from the node, so a caller can switch children on or off while walking
    // it.
    std::vector<Node*> active;
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        Node* child = transform.Child(i);
        if (child->ActiveSelf()) active.push_back(child);
    }
    return active;
}

} // namespace encore
