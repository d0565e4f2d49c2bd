// Motion for an ordinary button on the same node: a squash while pressed, an idle pulse, a shine
// stripe sweeping across, and a loading state in which the left icon becomes a spinner and the
// button stops taking presses. To rewind means to put a sequence back to its start and pause it.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;
class Image;
class RectTransform;

class FunctionalButton final : public Component {
public:
    /// Scale while pressed.
    static constexpr float kPressedScale = 0.88f;
    /// Group alpha of a button that takes no presses.
    static constexpr float kDisabledAlpha = 0.4f;
    /// Seconds of one full spinner turn.
    static constexpr float kSpinnerTurnSeconds = 3.0f;

    /// Bound to the pointer going down on the button: squash to 0.88 over 0.2 s.
    void OnPointerDown();
    /// Bound to the pointer coming up: bounce back to 1 over 0.4 s.
    void OnPointerUp();
    /// Group alpha 1 or 0.4; the group's touch switches follow `interactable`.
    void SetInteractable(bool interactable);
    /// Starts the idle pulse and the shine (each when switched on), replacing earlier ones.
    void StartAnimation();
    /// Rewinds the idle pulse and the shine.
    void StopAnimation();
    /// Loading: spinner on the left icon, no presses, no idle motion; off: back to normal.
    void SetLoadingState(bool isLoading);

    bool IsLoading() const { return _isLoading; }
    /// The running idle sequences and spinner (empty handles when none).
    Tween ScaleAnimSeq() const { return _scaleAnimSeq; }
    Tween ShineAnimSeq() const { return _shineAnimSeq; }
    Tween LoadingImageRotTween() const { return _loadingImageRotTween; }

    std::string_view TypeName() const override { return "FunctionalButton"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RewindIdle();

    bool _enableScaleAnimation = true;
    float _scaleAnimInterval = 1.0f;
    bool _enablePressAnimation = true;
    bool _enableShine = false;
    float _shineInterval = 1.5f;
    float _shineAnimDuration = 0.5f;
    Ref<GroupFader> _buttonCanvasGroup;
    Ref<RectTransform> _shineRectTransform;
    Ref<Image> _leftImage;
    SpriteRef _loadingSprite;
    bool _isLoading = false;
    std::string _defaultLeftSprite;
    Tween _loadingImageRotTween;
    Tween _scaleAnimSeq;
    Tween _shineAnimSeq;
};

} // namespace encore
