/*
 * Stores a new radius and reports the shape change, ignoring equal values.
 */
#include "engine/physics/SphereCollider.h"

namespace encore {

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    ShapeChanged();
}

} // namespace encore
