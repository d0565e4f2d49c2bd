/*
 * Moves the title between two heights and turns the retry click into a scene reload. OnStart
 * records the laid-out height and lifts the title away, and WindowWillAppear tweens it back to
 * that record, so OnStart has to come first.
 */
#include "game/ui/FailedWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InGameEvents.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTweens.h"

namespace encore {

void FailedWindowHandler::Register(DataRegistry& registry) {
    registry.Component<FailedWindowHandler>("FailedWindowHandler")
        .Field("_titleText", &FailedWindowHandler::_titleText)
        .Field("_retryButton", &FailedWindowHandler::_retryButton);
}

void FailedWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    BindButton(_retryButton.Get(), *this, &FailedWindowHandler::OnClickRetryButton);
}

void FailedWindowHandler::OnStart() {
    RectTransform* title = _titleText.Get();
    if (!title) return;
    // Must be read before the next line overwrites the position.
    _titleTextDefaultAnchorPosY = title->AnchoredPosition().y;
    // An absolute anchored y, not an offset: a title laid out at 120 waits at 300, not 420.
    title->SetAnchoredPosition({title->AnchoredPosition().x, kTitleStartY});
}

void FailedWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void FailedWindowHandler::WindowWillAppear() {
    if (RectTransform* title = _titleText.Get()) {
        TweenAnchoredAxis(*title, 1, _titleTextDefaultAnchorPosY, 0.5f).SetEase(Ease::OutBack);
    }
}

void FailedWindowHandler::OnClickRetryButton() { ReloadMainScene(); }

} // namespace encore
