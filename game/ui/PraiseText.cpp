/*
 * Hides the praise text at zero scale on creation, then plays a single grow, rise and fade
 * sequence that ends by passing its node to SwitchOffWhenDone.
 */
#include "game/ui/PraiseText.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UiTweens.h"

namespace encore {

void PraiseText::Register(DataRegistry& registry) {
    registry.Component<PraiseText>("PraiseText").Field("_rect", &PraiseText::_rect).Field("_text", &PraiseText::_text);
}

void PraiseText::SetText(std::string text) {
    if (TextLabel* label = _text.Get()) label->SetText(std::move(text));
}

void PraiseText::OnCreate() { GetNode().SetLocalScale(Vec3{0.0f}); }

void PraiseText::OnStart() {
    Node& node = GetNode();
    _sequence = NewSequence().Append(TweenScale(node, 1.0f, 0.4f).SetEase(Ease::OutBack));
    if (RectTransform* rect = _rect.Get()) {
        // The target is relative to the y at start: from 50 the text rises to 130.
        _sequence.Append(TweenAnchoredAxis(*rect, 1, rect->AnchoredPosition().y + kRise, 1.0f).SetEase(Ease::Linear));
    } else {
        _sequence.AppendInterval(1.0f);
    }
    // Joined to the step appended last, so the fade lasts exactly as long as the rise or its
    // substitute interval.
    if (TextLabel* label = _text.Get()) _sequence.Join(TweenGraphicAlpha(*label, 0.0f, 1.0f).SetEase(Ease::InCirc));
    _sequence.OnComplete(SwitchOffWhenDone(node)).SetTarget(node);
}

} // namespace encore
