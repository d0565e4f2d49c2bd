/*
 * Stages the window's entrance in two steps: OnStart puts the header, title and retry button into
 * their hidden starting state, and WindowWillAppear starts the routine that brings them in. A part
 * that is not set is skipped while the others still play. The retry button is bound once in
 * OnCreate and reloads the main scene.
 */
#include "game/ui/TemplateFailedWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/TemplateWindowHeader.h"
#include "game/ui/UiTweens.h"

namespace encore {

void TemplateFailedWindowHandler::Register(DataRegistry& registry) {
    registry.Component<TemplateFailedWindowHandler>("TemplateFailedWindowHandler")
        .Field("_headerImageRect", &TemplateFailedWindowHandler::_headerImageRect)
        .Field("_titleImage", &TemplateFailedWindowHandler::_titleImage)
        .Field("_retryButtonCanvasGroup", &TemplateFailedWindowHandler::_retryButtonCanvasGroup)
        .Field("_retryButton", &TemplateFailedWindowHandler::_retryButton);
}

void TemplateFailedWindowHandler::OnCreate() {
    BindButton(_retryButton.Get(), *this, &TemplateFailedWindowHandler::OnClickRetryButton);
}

void TemplateFailedWindowHandler::OnStart() {
    if (RectTransform* header = _headerImageRect.Get()) TemplateWindowHeader::Raise(*header);
    if (Image* title = _titleImage.Get()) {
        // Changes only the alpha, so the title keeps its tint until the colour tween starts.
        Color c = title->GetColor();
        c.a = 0.0f;
        title->SetColor(c);
        title->GetNode().SetLocalScale(Vec3{2.0f});
    }
    if (GroupFader* group = _retryButtonCanvasGroup.Get()) group->SetAlpha(0.0f);
}

void TemplateFailedWindowHandler::WindowWillAppear() { StartRoutine(*this, Appear()); }

Routine TemplateFailedWindowHandler::Appear() {
    if (RectTransform* header = _headerImageRect.Get()) TemplateWindowHeader::Drop(*header);
    // Gives the header a 0.3 s lead. The title and button are looked up after the wait, since they
    // may be gone by then.
    co_await WaitForSeconds(0.3);
    if (Image* title = _titleImage.Get()) {
        TweenScale(title->GetNode(), 1.0f, 0.8f).SetEase(Ease::OutBounce);
        // Tweens the whole colour, so the title ends opaque white whatever its tint was, 0.2 s
        // before the bounce settles.
        TweenGraphicColor(*title, colors::kWhite, 0.6f).SetEase(Ease::Linear);
    }
    if (GroupFader* group = _retryButtonCanvasGroup.Get()) TweenGroupAlpha(*group, 1.0f, 0.6f).SetEase(Ease::Linear);
}

void TemplateFailedWindowHandler::OnClickRetryButton() { ReloadMainScene(); }

} // namespace encore
