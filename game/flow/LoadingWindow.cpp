#include "game/flow/LoadingWindow.h"

#include "engine/data/DataRegistry.h"
#include "engine/math/Ease.h"
#include "engine/platform/Localization.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/TextLabel.h"

namespace encore {

void LoadingWindow::Register(DataRegistry& registry) {
    registry.Component<LoadingWindow>("LoadingWindow")
        .Field("_canvasGroup", &LoadingWindow::_canvasGroup)
        .Field("_loadingText", &LoadingWindow::_loadingText);
}

float LoadingWindow::Alpha() const {
    GroupFader* group = _canvasGroup.Get();
    return group ? group->Alpha() : 0.0f;
}

bool LoadingWindow::IsBlockingInput() const {
    GroupFader* group = _canvasGroup.Get();
    return group && group->BlocksPointerHits();
}

void LoadingWindow::Show(float fadeDuration, std::function<void()> completeCallback) {
    if (GroupFader* group = _canvasGroup.Get()) {
        group->SetBlocksPointerHits(true);
        group->SetInteractable(true);
    }
    if (TextLabel* text = _loadingText.Get()) {
        text->SetText(Runtime::Get().GetService<Localization>().Translate(kLoadingTerm));
        _pulse.Kill();
        Ref<TextLabel> label = _loadingText;
        _pulse = TweenTo<float>([label] { return label ? label->Alpha() : 1.0f; },
                                [label](float a) {
                                    if (label) label->SetAlpha(a);
                                },
                                0.5f, 0.4f)
                     .SetEase(Ease::InOutQuad)
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetTarget(*this);
    }
    if (!completeCallback) {
        Fade(1.0f, fadeDuration, {});
        return;
    }
    _showCompletionPending = true;
    Fade(1.0f, fadeDuration, [this, callback = std::move(completeCallback)] {
        _showCompletionPending = false;
        callback();
    });
}

void LoadingWindow::Hide(float fadeDuration, std::function<void()> completeCallback) {
    // A show still rising towards its completion (a scene load) wins: the hide that the old
    // scene asked for is dropped, so the load always happens; the new scene hides the overlay.
    if (_showCompletionPending) return;
    Fade(0.0f, fadeDuration, [this, callback = std::move(completeCallback)] {
        if (GroupFader* group = _canvasGroup.Get()) group->SetBlocksPointerHits(false);
        _pulse.Kill();
        if (TextLabel* text = _loadingText.Get()) text->SetAlpha(1.0f);
        if (callback) callback();
    });
}

void LoadingWindow::Fade(float to, float duration, std::function<void()> onComplete) {
    // A new fade replaces the one in progress (its callback never runs; a show replaced by a show
    // hands over its completion to the newer one, which has one of its own).
    _fade.Kill();
    GroupFader* group = _canvasGroup.Get();
    if (!group || duration <= 0.0f) {
        if (group) group->SetAlpha(to);
        if (onComplete) onComplete();
        return;
    }
    Ref<GroupFader> fader = _canvasGroup;
    _fade = TweenTo<float>([fader] { return fader ? fader->Alpha() : 0.0f; },
                           [fader](float a) {
                               if (fader) fader->SetAlpha(a);
                           },
                           to, duration)
                .SetEase(Ease::Linear)
                .SetTarget(*this)
                .OnComplete(std::move(onComplete));
}

} // namespace encore
