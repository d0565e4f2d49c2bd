// The loading overlay that covers every scene change: a full-screen panel under a group fader
// with a pulsing "Loading" text. One instance lives in the launch scene and survives all loads.
// While it is up it blocks every press to the user interface beneath.
#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/SingletonComponent.h"
#include "game/ui/ILoadingOverlay.h"

#include <functional>

namespace encore {

class DataRegistry;
class GroupFader;
class TextLabel;

class LoadingWindow final : public SingletonComponent<LoadingWindow>, public ILoadingOverlay {
public:
    /// Localization term of the loading text.
    static constexpr const char* kLoadingTerm = "UI/Loading";

    /// Raises the overlay: input is blocked at once, the text pulses (alpha to 0.5 over 0.4 s,
    /// in-out quadratic, back and forth without end) and the overlay's alpha goes to 1 over
    /// `fadeDuration` seconds, linear; then `completeCallback` runs (if given). 0 s: at once.
    void Show(float fadeDuration, std::function<void()> completeCallback = {}) override;
    /// Fades the overlay's alpha to 0 over `fadeDuration` seconds, linear; then it stops
    /// blocking input, the pulse stops, the text's alpha returns to 1 and `completeCallback`
    /// runs (if given). Dropped (its callback too) while a show with a completion is still
    /// rising: that completion, a scene load, always runs.
    void Hide(float fadeDuration, std::function<void()> completeCallback = {});

    /// The overlay's alpha (0 hidden, 1 fully shown).
    float Alpha() const;
    /// Presses to the user interface beneath are blocked.
    bool IsBlockingInput() const;

    static void Register(DataRegistry& registry);

private:
    void Fade(float to, float duration, std::function<void()> onComplete);

    /// The overlay's group: its alpha is the overlay's visibility.
    Ref<GroupFader> _canvasGroup;
    /// The loading text, pulsing while the overlay is shown.
    Ref<TextLabel> _loadingText;

    Tween _fade;
    Tween _pulse;
    /// A show's completion is still to run.
    bool _showCompletionPending = false;
};

} // namespace encore
