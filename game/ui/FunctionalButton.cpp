/*
 * Adds motion to a button with three looping tweens (pulse, shine, spinner) and short press tweens
 * on the node's scale. Creation remembers the left icon's sprite and hooks the button's down and
 * up signals, but starts no motion; that takes a call to StartAnimation or SetLoadingState.
 * SetLoadingState trades the idle sequences for the spinner and back again. The loops have no end
 * of their own, so destruction kills them.
 */
#include "game/ui/FunctionalButton.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiTweens.h"

#include <cmath>

namespace encore {

void FunctionalButton::Register(DataRegistry& registry) {
    registry.Component<FunctionalButton>("FunctionalButton")
        .Field("_enableScaleAnimation", &FunctionalButton::_enableScaleAnimation)
        .Field("_scaleAnimInterval", &FunctionalButton::_scaleAnimInterval)
        .Field("_enablePressAnimation", &FunctionalButton::_enablePressAnimation)
        .Field("_enableShine", &FunctionalButton::_enableShine)
        .Field("_shineInterval", &FunctionalButton::_shineInterval)
        .Field("_shineAnimDuration", &FunctionalButton::_shineAnimDuration)
        .Field("_buttonCanvasGroup", &FunctionalButton::_buttonCanvasGroup)
        .Field("_shineRectTransform", &FunctionalButton::_shineRectTransform)
        .Field("_leftImage", &FunctionalButton::_leftImage)
        .Field("_loadingSprite", &FunctionalButton::_loadingSprite);
}

void FunctionalButton::OnCreate() {
    // Kept because loading replaces the sprite; the name stays empty when the icon has none, which
    // later hides the icon outside loading.
    if (Image* left = _leftImage.Get(); left && !left->SpriteName().empty()) _defaultLeftSprite = left->SpriteName();
    if (Button* button = GetNode().GetComponent<Button>()) {
        // The callbacks hold a Ref and test it, so a signal that arrives after this component is
        // gone does nothing.
        Ref<FunctionalButton> self(this);
        button->OnDown().Add([self] {
            if (self) self->OnPointerDown();
        });
        button->OnUp().Add([self] {
            if (self) self->OnPointerUp();
        });
    }
}

// Leaves no half-finished pulse or sweep behind. Nothing in this class restarts them on enabling,
// so StartAnimation has to be called again.
void FunctionalButton::OnDisable() { RewindIdle(); }

void FunctionalButton::OnDestroy() {
    _scaleAnimSeq.Kill();
    _shineAnimSeq.Kill();
    _loadingImageRotTween.Kill();
}

void FunctionalButton::RewindIdle() {
    _shineAnimSeq.Rewind();
    _scaleAnimSeq.Rewind();
}

void FunctionalButton::StopAnimation() { RewindIdle(); }

void FunctionalButton::OnPointerDown() {
    if (!_enablePressAnimation) return;
    // The idle pulse and the release bounce drive the same scale, so they are cleared before the
    // squash begins.
    KillTweens(GetNode());
    TweenScale(GetNode(), kPressedScale, 0.2f);
}

void FunctionalButton::OnPointerUp() {
    if (!_enablePressAnimation) return;
    KillTweens(GetNode());
    TweenScale(GetNode(), 1.0f, 0.4f).SetEase(Ease::OutBounce);
}

// Works only through the canvas group; with none assigned the call changes nothing.
void FunctionalButton::SetInteractable(bool interactable) {
    GroupFader* group = _buttonCanvasGroup.Get();
    if (!group) return;
    group->SetAlpha(interactable ? 1.0f : kDisabledAlpha);
    group->SetInteractable(interactable);
    group->SetBlocksPointerHits(interactable);
}

void FunctionalButton::StartAnimation() {
    // Has to come before the stripe's position is read below: a stripe caught in mid-sweep would
    // otherwise give a wrong resting place.
    RewindIdle();
    if (_enableShine) {
        if (RectTransform* stripe = _shineRectTransform.Get()) {
            const Vec2 laidOut = stripe->AnchoredPosition();
            Ref<RectTransform> r(stripe);
            // A stripe laid out at x -200 sweeps to 200, jumps back to -200 and waits, 0.5 + 1.5 =
            // 2 s a loop by default. The sweep needs a negative resting x, since at 0 or above
            // start and end are the same.
            _shineAnimSeq = NewSequence()
                                .Append(TweenAnchoredAxis(*stripe, 0, std::abs(laidOut.x), _shineAnimDuration).SetEase(Ease::Linear))
                                .AppendCallback([r, laidOut] {
                                    if (r) r->SetAnchoredPosition(laidOut);
                                })
                                .AppendInterval(_shineInterval)
                                .SetLoops(-1)
                                .SetTarget(stripe->GetNode());
        }
    }
    if (_enableScaleAnimation) {
        Node& node = GetNode();
        // Three steps of 0.3, 0.4 and 0.4 s plus the default 1 s pause make a 2.1 s loop. It ends
        // at scale 1, the normal size, so the next loop starts without a jump.
        _scaleAnimSeq = NewSequence()
                            .Append(TweenScale(node, 1.05f, 0.3f).SetEase(Ease::InOutQuad))
                            .Append(TweenScale(node, 0.9f, 0.4f).SetEase(Ease::InOutQuad))
                            .Append(TweenScale(node, 1.0f, 0.4f).SetEase(Ease::InOutQuad))
                            .AppendInterval(_scaleAnimInterval)
                            .SetLoops(-1)
                            .SetTarget(node);
    }
}

void FunctionalButton::SetLoadingState(bool isLoading) {
    _isLoading = isLoading;
    if (Image* left = _leftImage.Get()) {
        left->GetNode().SetActive(isLoading || !_defaultLeftSprite.empty());
        left->SetSprite(isLoading ? _loadingSprite.name : _defaultLeftSprite);
    }
    SetInteractable(!isLoading);
    // Puts the icon back to its starting angle, both for the normal look and so that a repeated
    // loading call reads an unturned z below.
    _loadingImageRotTween.Rewind();
    if (!isLoading) {
        StartAnimation();
        return;
    }
    if (Image* left = _leftImage.Get()) {
        Node& icon = left->GetNode();
        const float z = icon.LocalEulerAngles().z;
        // From z 0 the target is -360, the same orientation, so FullWay is needed to make it a
        // whole turn instead of none.
        _loadingImageRotTween = TweenLocalRotate(icon, Vec3{0.0f, 0.0f, z - 360.0f}, kSpinnerTurnSeconds, RotateMode::FullWay)
                                    .SetEase(Ease::Linear)
                                    .SetLoops(-1);
    }
    RewindIdle();
}

} // namespace encore
