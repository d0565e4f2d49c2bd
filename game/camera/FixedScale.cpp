#include "game/camera/FixedScale.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace encore {

void FixedScale::Register(DataRegistry& r) { r.Component<FixedScale>("FixedScale"); }

void FixedScale::OnStart() { defaultScale = GetNode().LossyScale(); }

void FixedScale::OnUpdate() {
    Node& node = GetNode();
    const Vec3 world = node.LossyScale();
    Vec3 local = node.LocalScale();
    for (int axis = 0; axis < 3; ++axis) {
        // A parent scaled to zero on an axis cannot be undone; that axis is left as it is.
        if (std::fabs(world[axis]) > math::kEpsilon) local[axis] = local[axis] / world[axis] * defaultScale[axis];
    }
    if (local != node.LocalScale()) node.SetLocalScale(local);
}

} // namespace encore
