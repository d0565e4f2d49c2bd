/*
 * Setters for the capsule's dimensions and axis; only a changed value bumps the shape version that
 * makes the world rebuild the shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/Log.h"

#include <string>

namespace encore {

void CapsuleCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == _height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Rejected before the compare, so a bad index leaves the old axis in place.
    if (direction < kAxisX || direction > kAxisZ) {
        Log::Error("CapsuleCollider: direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(direction));
        return;
    }
    if (direction == _direction) return;
    _direction = direction;
    ShapeChanged();
}

} // namespace encore
