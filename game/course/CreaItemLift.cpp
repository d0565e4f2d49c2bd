/*
 * Lowers a platform, swaps its item sets out at the bottom and raises it again when the chosen
 * game event arrives in creative mode. OnCreate subscribes, shows the first set and records the
 * height that both moves are measured from.
 */
#include "game/course/CreaItemLift.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "game/config/GameSetting.h"
#include "game/core/InGameEvents.h"

namespace encore {

void CreaItemLift::Register(DataRegistry& registry) {
    registry.Component<CreaItemLift>("CreaItemLift")
        .Field("_triggerEventType", &CreaItemLift::_triggerEventType)
        .Field("_beforeItems", &CreaItemLift::_beforeItems)
        .Field("_afterItems", &CreaItemLift::_afterItems);
}

void CreaItemLift::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Node* before = _beforeItems.Get()) before->SetActive(true);
    if (Node* after = _afterItems.Get()) after->SetActive(false);
    // Fixed targets keep repeated runs from drifting: a start height of 5 gives a dip to 2 and a
    // return to 5.
    _defaultPosY = GetNode().Position().y;
}

// Ends the subscription made in OnCreate, so no event reaches a destroyed lift.
void CreaItemLift::OnDestroy() { InGameEvents::Dispose(this); }

void CreaItemLift::OnTriggerEvent(GameEventType eventType) {
    if (eventType != _triggerEventType || !GameSetting::General().IsCreative()) return;
    Node& node = GetNode();
    Ref<Node> before = _beforeItems;
    Ref<Node> after = _afterItems;
    // One run takes two seconds: one of delay, then half a second each way, with the swap between
    // them.
    NewSequence()
        .SetDelay(kStartDelay)
        .Append(TweenMoveY(node, _defaultPosY - kDipDepth, kMoveSeconds).SetEase(Ease::Linear))
        .AppendCallback([before, after] {
            if (Node* n = before.Get()) n->SetActive(false);
            if (Node* n = after.Get()) n->SetActive(true);
        })
        .Append(TweenMoveY(node, _defaultPosY, kMoveSeconds).SetEase(Ease::Linear))
        .SetTarget(node);
}

} // namespace encore
