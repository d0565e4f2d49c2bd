/*
 * Sets the pop-up's wording and colour on request and, independently of that, plays one scale
 * sequence on its node from the first start until the completion callback.
 */
#include "game/ui/EnterDoorText.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UiTweens.h"

namespace encore {

void EnterDoorText::Register(DataRegistry& registry) {
    registry.Component<EnterDoorText>("EnterDoorText")
        .Field("_rect", &EnterDoorText::_rect)
        .Field("_text", &EnterDoorText::_text)
        .Field("_goodTextColor", &EnterDoorText::_goodTextColor)
        .Field("_badTextColor", &EnterDoorText::_badTextColor);
}

void EnterDoorText::SetState(bool isGood) {
    TextLabel* label = _text.Get();
    if (!label) return;
    label->SetText(isGood ? "Nice Answer!" : "Oops!");
    label->SetColor(isGood ? _goodTextColor : _badTextColor);
}

// The first tween in OnStart names only its target, 1, so growing from nothing depends on this
// zero being set beforehand.
void EnterDoorText::OnCreate() { GetNode().SetLocalScale(Vec3{0.0f}); }

void EnterDoorText::OnStart() {
    Node& node = GetNode();
    // OutBack carries the scale a little past 1 before it settles; InBack swells it slightly
    // before it shrinks.
    _sequence = NewSequence()
                    .Append(TweenScale(node, 1.0f, 0.4f).SetEase(Ease::OutBack))
                    .AppendInterval(1.2f)
                    .Append(TweenScale(node, 0.0f, 0.4f).SetEase(Ease::InBack))
                    .OnComplete(SwitchOffWhenDone(node))
                    .SetTarget(node);
}


} // namespace encore
