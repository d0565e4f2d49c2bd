// Exact overlap tests of two volumes placed in the world (boxes, spheres, capsules), as the
// trigger pairs of a step need them: only whether the volumes overlap, touch or are apart, with
// no contact points. Internal to the physics folder.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace encore::physics_internal {

/// A volume placed in the world: a box, or a segment swept by a radius (a capsule; a sphere is
/// one of length 0). The segment runs `halfLength` either way along the pose's local `axis`.
struct PlacedVolume {
    bool box = false;
    btVector3 halfExtents{0, 0, 0};
    btScalar radius = 0;
    btScalar halfLength = 0;
    int axis = 1;
    btTransform pose = btTransform::getIdentity();
};

/// Negative when the volumes overlap, zero when their surfaces touch, positive when they are
/// apart. The sign is exact; the size is a distance only between round volumes.
btScalar Separation(const PlacedVolume& a, const PlacedVolume& b);

} // namespace encore::physics_internal
