/*
 * Swings two wings apart when a collider on the player layer enters the trigger. Either wing may
 * be missing, in which case the other still opens. The bus subscription made on creation is given
 * up on destruction.
 */
#include "game/finale/StageDoor.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"

namespace encore {

void StageDoor::Register(DataRegistry& r) {
    r.Component<StageDoor>("StageDoor")
        .Field("_leftDoor", &StageDoor::_leftDoor)
        .Field("_rightDoor", &StageDoor::_rightDoor);
}

void StageDoor::OnCreate() { InGameEvents::Subscribe(this); }
void StageDoor::OnDestroy() { InGameEvents::Dispose(this); }

void StageDoor::OnTriggerEnter(Collider& other) {
    if (other.GetNode().Layer() == LayerNo::PLAYER) Open();
}

void StageDoor::Open() {
    if (Node* left = _leftDoor.Get()) {
        // The wings turn in opposite directions about Y: with both at 0 degrees, the left goes to
        // -100 and the right to +100. OutBack carries them slightly past that angle before they
        // settle.
        TweenRotate(*left, left->EulerAngles() + Vec3(0.0f, -kOpenAngle, 0.0f), kOpenDuration, RotateMode::Shortest)
            .SetEase(Ease::OutBack);
    }
    if (Node* right = _rightDoor.Get()) {
        TweenRotate(*right, right->EulerAngles() + Vec3(0.0f, kOpenAngle, 0.0f), kOpenDuration, RotateMode::Shortest)
            .SetEase(Ease::OutBack);
    }
}

} // namespace encore
