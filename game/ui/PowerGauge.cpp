/*
 * Hides the gauge's fader on creation and answers a request to show it with a power of 0, without
 * running any gauge.
 */
#include "game/ui/PowerGauge.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"
#include "game/core/InGameEvents.h"

namespace encore {

void PowerGauge::Register(DataRegistry& registry) {
    registry.Component<PowerGauge>("PowerGauge").Field("_canvasGroup", &PowerGauge::_canvasGroup);
}

void PowerGauge::OnCreate() {
    InGameEvents::Subscribe(this);
    // A fader set through the data field takes precedence over one on this node.
    if (!_canvasGroup) _canvasGroup = GetNode().GetComponent<GroupFader>();
    if (GroupFader* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
}

void PowerGauge::OnDestroy() { InGameEvents::Dispose(this); }

void PowerGauge::OnTriggerEvent(InputEventType eventType) {
    if (eventType == InputEventType::BeginTouch && _isSimulating) _isSimulating = false;
}

Routine PowerGauge::Show(std::function<void(int)> onStop) {
    // Calling an empty std::function would throw, so a caller may pass none.
    if (onStop) onStop(0);
    co_return;
}

} // namespace encore
