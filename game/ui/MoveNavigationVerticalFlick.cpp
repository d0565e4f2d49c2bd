/*
 * Plays a looping finger gesture for a limited time. OnCreate hides the group, Show reveals it and
 * starts the loop, and OnDestroy stops the loop.
 */
#include "game/ui/MoveNavigationVerticalFlick.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InGameEvents.h"
#include "game/ui/UiTweens.h"

namespace encore {

void MoveNavigationVerticalFlick::Register(DataRegistry& registry) {
    registry.Component<MoveNavigationVerticalFlick>("MoveNavigationVerticalFlick")
        .Field("_canvasGroup", &MoveNavigationVerticalFlick::_canvasGroup)
        .Field("_fingerRect", &MoveNavigationVerticalFlick::_fingerRect);
}

void MoveNavigationVerticalFlick::OnCreate() {
    InGameEvents::Subscribe(this);
    if (GroupFader* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
}

void MoveNavigationVerticalFlick::OnDestroy() {
    InGameEvents::Dispose(this);
    _fingerSeq.Kill();
}

Routine MoveNavigationVerticalFlick::Show() {
    if (_isShown) co_return;
    // Set before the wait and not cleared again, so a second call returns at once even while the
    // first is still showing.
    _isShown = true;
    if (GroupFader* group = _canvasGroup.Get()) group->SetAlpha(1.0f);
    if (RectTransform* finger = _fingerRect.Get()) {
        Node& node = finger->GetNode();
        // One pass takes 0.4 + 0.3 + 0.3 = 1.0 s, so about three passes fit into the 3 s.
        _fingerSeq = NewSequence()
                         .Append(TweenAnchoredAxis(*finger, 1, -20.0f, 0.4f).SetEase(Ease::InSine))
                         .Append(TweenLocalRotate(node, Vec3{0.0f, 0.0f, -45.0f}, 0.3f).SetEase(Ease::Linear))
                         .AppendInterval(0.3f)
                         .SetLoops(-1)
                         .SetTarget(node);
    }
    co_await WaitForSeconds(kShowSeconds);
    // The group is fetched again because it may have gone during the wait.
    if (GroupFader* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
}

} // namespace encore
