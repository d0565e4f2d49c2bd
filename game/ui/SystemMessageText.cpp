/*
 * Keeps the message invisible from OnCreate until OnStart builds one sequence that carries it
 * through to switching the node off. SetText only changes the label and does not restart that
 * sequence.
 */
#include "game/ui/SystemMessageText.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UiTweens.h"

namespace encore {

void SystemMessageText::Register(DataRegistry& registry) {
    registry.Component<SystemMessageText>("SystemMessageText")
        .Field("_canvasGroup", &SystemMessageText::_canvasGroup)
        .Field("_text", &SystemMessageText::_text);
}

void SystemMessageText::SetText(std::string text) {
    if (TextLabel* label = _text.Get()) label->SetText(std::move(text));
}

void SystemMessageText::OnCreate() {
    if (GroupFader* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    GetNode().SetLocalScale(Vec3{0.0f});
}

void SystemMessageText::OnStart() {
    Node& node = GetNode();
    GroupFader* group = _canvasGroup.Get();
    _sequence = NewSequence();
    if (group) _sequence.Append(TweenGroupAlpha(*group, 1.0f, 0.3f).SetEase(Ease::Linear));
    // Inserted at time 0, the growth runs beside the fade-in and also fills those 0.3 s when there
    // is no fader.
    _sequence.Insert(0.0f, TweenScale(node, 1.0f, 0.3f).SetEase(Ease::OutBack)).AppendInterval(2.0f);
    if (group) _sequence.Append(TweenGroupAlpha(*group, 0.0f, 0.3f).SetEase(Ease::Linear));
    else _sequence.AppendInterval(0.3f);
    _sequence.OnComplete(SwitchOffWhenDone(node)).SetTarget(node);
}

} // namespace encore
