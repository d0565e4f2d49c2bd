/*
 * Reads the direction from the node at each call, storing nothing.
 */
#include "engine/render/Light.h"

#include "engine/scene/Node.h"

namespace encore {

Vec3 Light::Direction() const { return GetNode().Forward(); }

} // namespace encore
