/*
 * Turns a sideways drag into a target position and a target yaw, then moves the node and its model
 * part of the way there each frame. The drag changes only the targets; the easing at the end of
 * OnUpdate does the moving, so the runner keeps gliding after the finger stops. PlayerDeath ends
 * all of this for the component.
 */
#include "game/character/CharacterSteering.h"

#include "engine/platform/RawInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/config/GameSetting.h"
#include "game/config/UpgradeLevels.h"
#include "game/core/InGameEvents.h"
#include "game/input/InputManager.h"

#include <algorithm>

namespace encore {

namespace {

/// Screen width in pixels for turning a drag into a fraction of the screen; never zero.
float ScreenWidth() {
    Runtime* runtime = Runtime::Current();
    const RawInput* input = runtime ? runtime->FindService<RawInput>() : nullptr;
    const float width = input ? input->ScreenSize().x : 0.0f;
    return width >= 1.0f ? width : 1.0f;
}

} // namespace

void CharacterSteering::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Node* model = _charModel.Get()) _defaultLocalRot = model->LocalRotation();
    // Both targets start at the present pose, so nothing moves before the first drag.
    _requiredMovePos = GetNode().LocalPosition();
    _requiredRot = _defaultLocalRot;
}

void CharacterSteering::OnDestroy() { InGameEvents::Dispose(this); }

void CharacterSteering::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerDeath) _isDead = true;
}

void CharacterSteering::OnUpdate() {
    if (_isDead) return;
    Node& node = GetNode();
    if (!EnableMovement) {
        // While switched off, the target follows the real position. When this variant is switched
        // on again it starts from where the node is, not from an old target.
        _requiredMovePos = node.LocalPosition();
        return;
    }
    Tuning tuning = ReadTuning(GameSetting::Character());
    // Each bought level of the steering upgrade makes a drag carry further and the runner follow
    // it sooner.
    const float steering = 1.0f + CurrentUpgradeEffect(UpgradeType::HorizontalMoveSpeed);
    tuning.horizontalSpeed *= steering;
    tuning.smoothness *= steering;
    const InputManager* input = InputManager::Instance();
    if (input && input->PressedExceptGui() && input->TouchPhase() == SATouchPhase::Moved) {
        // Dividing by the screen width makes the drag independent of resolution: 108 pixels on a
        // 1080 wide screen are 0.1, which at a speed of 10 moves the target 1 unit.
        const float d = input->DeltaPosition().x / ScreenWidth();
        float step = d * tuning.horizontalSpeed;
        const float limit = tuning.sidewaysLimit;
        // The step is cut so that the target stops on the limit: at 2.5 with a limit of 3, a step
        // of 1 becomes 0.5.
        if (_requiredMovePos.x + step > limit) {
            step = limit - _requiredMovePos.x;
        } else if (_requiredMovePos.x + step < -limit) {
            step = -limit - _requiredMovePos.x;
        }
        _requiredMovePos.x += step;
        const float yaw = d > 0.0f ? tuning.turnAngle : -tuning.turnAngle;
        // Built from the default rotation, not the current one, so a long drag does not add up
        // yaw.
        _requiredRot = math::Euler(math::ToEuler(_defaultLocalRot) + Vec3{0.0f, yaw, 0.0f});
    } else {
        _requiredRot = _defaultLocalRot;
    }
    // Share of the remaining way covered this frame: 0.02 s at smoothness 10 gives 0.2. The cap at
    // 1 keeps a long frame from overshooting the target.
    const float factor = std::min(Time::DeltaTime() * tuning.smoothness, 1.0f);
    node.SetLocalPosition(math::Lerp(node.LocalPosition(), _requiredMovePos, factor));
    if (Node* model = _charModel.Get()) {
        model->SetLocalRotation(math::RotateTowards(model->LocalRotation(), _requiredRot, tuning.turnSpeed));
    }
}

} // namespace encore
