/*
 * Runs a pop-up's flight and lets a later amount join it. Animate resets the node, writes the
 * amount and starts growth, jump and fade, while Merge changes the sum and restarts only the fade.
 * Both end in StartFade, whose recorded time IsShowing measures to decide whether Merge may still
 * accept.
 */
#include "game/ui/StackPointText.h"

#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UiTweens.h"

#include <string>

namespace encore {

void StackPointText::OnCreate() {
    if (const TextLabel* text = _text.Get()) _textColor = text->GetColor();
}

void StackPointText::Animate(int point, Vec2 basePos) {
    const Motion motion = GetMotion();
    Node& node = GetNode();
    node.SetLocalScale(Vec3{0.0f});
    node.SetLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    RectTransform* rect = _rect.Get();
    if (rect) rect->SetAnchoredPosition(basePos);
    TextLabel* text = _text.Get();
    if (text) text->SetColor(_textColor);
    if (text) text->SetText(std::string(motion.prefix) + std::to_string(point));
    _point = point;

    TweenScale(node, 1.0f, motion.scaleUpSeconds).SetEase(Ease::OutCubic);
    if (rect) {
        const Vec2 offset{Random::Range(motion.dxRange.x, motion.dxRange.y), Random::Range(motion.dyRange.x, motion.dyRange.y)};
        // The target is absolute, so the base position has to be set first: from (0, 0) a gain
        // text lands between 70 and 100 on both axes.
        TweenAnchoredJump(*rect, rect->AnchoredPosition() + offset, kJumpPower, 1, kJumpSeconds).SetEase(Ease::Linear);
    }
    StartFade();
}

void StackPointText::StartFade() {
    _shownAt = Runtime::Get().gameTime;
    // Without these kills the earlier fade would still switch the node off 1.0 s after Animate; a
    // merge at 0.6 s moves that to 1.6 s.
    _fadeAlpha.Kill();
    _fadeScale.Kill();
    Node& node = GetNode();
    if (TextLabel* text = _text.Get()) {
        text->SetColor(_textColor);
        _fadeAlpha = TweenGraphicAlpha(*text, 0.0f, kFadeSeconds).SetDelay(kFadeDelay).SetEase(Ease::Linear);
    }
    Ref<Node> self(node);
    _fadeScale = TweenScale(node, 0.0f, kFadeSeconds).SetDelay(kFadeDelay).SetEase(Ease::Linear).OnComplete([self] {
        if (Node* n = self.Get()) n->SetActive(false);
    });
}

bool StackPointText::IsShowing() const {
    // The starting value -1 marks a pop-up that was never animated.
    return GetNode().ActiveInHierarchy() && _shownAt >= 0.0 && Runtime::Get().gameTime - _shownAt < kFadeDelay;
}

bool StackPointText::Merge(int point) {
    if (!IsShowing()) return false;
    _point += point;
    if (TextLabel* text = _text.Get()) text->SetText(std::string(GetMotion().prefix) + std::to_string(_point));
    GetNode().SetLocalScale(Vec3{1.0f});
    StartFade();
    return true;
}

} // namespace encore
