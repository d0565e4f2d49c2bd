/*
 * Hands the spin to an endless tween on start; an unset target is left out.
 */
#include "game/course/RotationGround.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace encore {

void RotationGround::Register(DataRegistry& registry) {
    registry.Component<RotationGround>("RotationGround").Field("_rotateTarget", &RotationGround::_rotateTarget);
}

void RotationGround::OnStart() {
    if (Node* target = _rotateTarget.Get()) {
        // The full way is needed because 360 degrees is the same orientation as 0.
        TweenLocalRotate(*target, Vec3(0.0f, 360.0f, 0.0f), kTurnSeconds, RotateMode::FullWay)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    }
}

} // namespace encore
