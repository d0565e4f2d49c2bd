/*
 * Polls SATouchInfo once per update and keeps the answer as state for others to read until the
 * next one. Whether a press belongs to the user interface is decided on its first frame and holds
 * while the pointer moves.
 */
#include "game/input/InputManager.h"

#include "engine/data/DataRegistry.h"
#include "engine/ui/UiSystem.h"
#include "game/core/InGameEvents.h"
#include "game/input/SATouchInfo.h"

namespace encore {

void InputManager::Register(DataRegistry& registry) { registry.Component<InputManager>("InputManager"); }

bool InputManager::IsPointerOverUI() {
    Runtime* runtime = Runtime::Current();
    UiSystem* ui = runtime ? runtime->FindService<UiSystem>() : nullptr;
    if (!ui) return false;
    return ui->IsPointerOverUI(SATouchInfo::GetPosition());
}

void InputManager::OnUpdate() {
    _touchPhase = SATouchInfo::GetPhase();
    switch (_touchPhase) {
    case SATouchPhase::Began:
        _isPressed = true;
        // Listeners of BeginTouch still see the previous press's PressedOnGui.
        InGameEvents::Trigger(InputEventType::BeginTouch);
        _pressedOnGui = IsPointerOverUI();
        break;
    case SATouchPhase::Moved:
        // Read once per frame: in mouse mode the call also advances the remembered position, so a
        // second reading at the same spot gives zero.
        _deltaPosition = SATouchInfo::GetDeltaPosition();
        break;
    case SATouchPhase::Stationary:
        break;
    case SATouchPhase::Ended:
    case SATouchPhase::Canceled:
    case SATouchPhase::None:
        _isPressed = false;
        _deltaPosition = Vec3(0.0f);
        // Sent after the reset, so listeners of EndTouch already see no press and no movement. A
        // canceled press resets the same way but raises no event.
        if (_touchPhase == SATouchPhase::Ended) InGameEvents::Trigger(InputEventType::EndTouch);
        break;
    }
}

} // namespace encore
