/*
 * Runs a button's idle motion as looping tween sequences. OnCreate looks up the twinkle's
 * rectangle and resting place, which the sweeps rely on, so it has to run before StartAnimation.
 * With the pulse on, its sequence calls TwinklePass once per loop; with the pulse off, the sweep
 * gets a looping sequence of its own.
 */
#include "game/ui/ZimRoundedButton.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiTweens.h"

namespace encore {

void ZimRoundedButton::Register(DataRegistry& registry) {
    registry.Component<ZimRoundedButton>("ZimRoundedButton")
        .Field("_useTwinkleEffect", &ZimRoundedButton::_useTwinkleEffect)
        .Field("_useScaleAnimation", &ZimRoundedButton::_useScaleAnimation)
        .Field("_twinkleEffect", &ZimRoundedButton::_twinkleEffect)
        .Field("_button", &ZimRoundedButton::_button);
}

void ZimRoundedButton::OnCreate() {
    Node* twinkle = _twinkleEffect.Get();
    // With the effect off the rectangle is never looked up, and TwinklePass and StartAnimation do
    // not touch the twinkle.
    if (!_useTwinkleEffect) {
        if (twinkle) twinkle->SetActive(false);
        return;
    }
    if (twinkle) {
        _twinkleEffectRect = twinkle->GetComponent<RectTransform>();
        if (RectTransform* rect = _twinkleEffectRect.Get()) _twinkleEffectDefaultPos = rect->AnchoredPosition();
    }
}

void ZimRoundedButton::OnDestroy() {
    _scaleSeq.Kill();
    _twinkleSeq.Kill();
}

float ZimRoundedButton::ButtonWidth() const {
    RectTransform* button = _button.Get();
    if (!button) return 0.0f;
    // Before layout has run Size is not usable yet, so the width set in the data stands in for it.
    return button->LaidOut() ? button->Size().x : button->SizeDelta().x;
}

void ZimRoundedButton::TwinklePass() {
    if (!_useTwinkleEffect) return;
    RectTransform* rect = _twinkleEffectRect.Get();
    if (!rect) return;
    Ref<RectTransform> r(rect);
    const Vec2 home = _twinkleEffectDefaultPos;
    // The sweep goes two button widths to the right of where the twinkle is: from X -300 on a
    // button 300 wide it ends at 300. The completion step puts it back, or the next pass would
    // start from there and drift further right.
    NewSequence()
        .Append(TweenAnchoredAxis(*rect, 0, rect->AnchoredPosition().x + 2.0f * ButtonWidth(), kTwinkleSeconds).SetEase(Ease::Linear))
        .OnComplete([r, home] {
            if (r) r->SetAnchoredPosition(home);
        })
        .SetTarget(rect->GetNode());
}

void ZimRoundedButton::StartAnimation() {
    if (_useScaleAnimation) {
        Node& node = GetNode();
        Ref<ZimRoundedButton> self(this);
        const auto step = [&node](float to, float seconds) { return TweenScale(node, to, seconds).SetEase(Ease::InOutQuad); };
        // One loop lasts 3.2 s and holds two pulses; the twinkle starts at the second peak, 1.9 s
        // in, and its 0.7 s end before the loop does. The lambda step is used only while the
        // sequence is built, so it can hold the node by reference, while the callback runs later
        // and needs a Ref.
        _scaleSeq = NewSequence()
                        .Append(step(1.05f, 0.3f))
                        .Append(step(0.9f, 0.4f))
                        .Append(step(1.0f, 0.4f))
                        .AppendInterval(0.5f)
                        .Append(step(1.05f, 0.3f))
                        .AppendCallback([self] {
                            if (self) self->TwinklePass();
                        })
                        .Append(step(0.9f, 0.4f))
                        .Append(step(1.0f, 0.4f))
                        .AppendInterval(0.5f)
                        .SetLoops(-1)
                        .SetTarget(node);
        _scaleSeq.Play();
    } else if (_useTwinkleEffect) {
        RectTransform* rect = _twinkleEffectRect.Get();
        if (!rect) return;
        // Each loop takes 0.7 + 1.5 = 2.2 s, the pause keeping the sweeps apart.
        _twinkleSeq = NewSequence()
                          .Append(TweenAnchoredAxis(*rect, 0, rect->AnchoredPosition().x + 2.0f * ButtonWidth(), kTwinkleSeconds)
                                      .SetEase(Ease::Linear))
                          .AppendInterval(1.5f)
                          .SetLoops(-1)
                          .SetTarget(rect->GetNode());
        _twinkleSeq.Play();
    }
}

void ZimRoundedButton::StopAnimation() {
    _scaleSeq.Rewind();
    _twinkleSeq.Rewind();
}

void ZimRoundedButton::SetInteractable(bool interactable) {
    GroupFader* group = GetNode().GetComponent<GroupFader>();
    if (!group) return;
    group->SetAlpha(interactable ? 1.0f : 0.4f);
    group->SetInteractable(interactable);
    group->SetBlocksPointerHits(interactable);
}

} // namespace encore
