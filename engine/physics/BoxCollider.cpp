/*
 * Changes the box's size, bumping the shape version on real changes.
 */
#include "engine/physics/BoxCollider.h"

namespace encore {

void BoxCollider::SetSize(const Vec3& size) {
    if (size == _size) return;
    _size = size;
    ShapeChanged();
}

} // namespace encore
