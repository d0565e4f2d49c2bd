/*
 * Plays three kinds of one-shot pop-up text through tween sequences. Each component sets its node
 * to zero scale in OnCreate, then OnStart builds one sequence, keeps its handle in _sequence and
 * ends it with the shared step that deactivates the node. The setters touch only the label, so
 * wording and motion are independent. A missing label, rectangle or fader drops its own part of
 * the effect, but the sequence keeps its length and still ends.
 */
#include "game/ui/PopupTexts.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/UiTweens.h"

namespace encore {

namespace {

// The completion step every pop-up shares.
std::function<void()> SwitchOff(Node& node) {
    // The callback runs when the sequence ends, long after this function returns, so it holds a
    // Ref and does nothing if the node is gone by then.
    Ref<Node> self(node);
    return [self] {
        if (Node* n = self.Get()) n->SetActive(false);
    };
}

} // namespace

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
        // Axis 1 is y. The end point is taken from the position at this moment: a text at y 100
        // rises to 180.
        _sequence.Append(TweenAnchoredAxis(*rect, 1, rect->AnchoredPosition().y + kRise, 1.0f).SetEase(Ease::Linear));
    } else {
        // Fills the place of the rise, so the sequence still takes 0.4 + 1.0 s and the fade below
        // has a step to run beside.
        _sequence.AppendInterval(1.0f);
    }
    // Join runs beside the step appended last, so this must come straight after the rise; the fade
    // then covers 0.4 s to 1.4 s.
    if (TextLabel* label = _text.Get()) _sequence.Join(TweenGraphicAlpha(*label, 0.0f, 1.0f).SetEase(Ease::InCirc));
    _sequence.OnComplete(SwitchOff(node)).SetTarget(node);
}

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
    // Insert at 0 puts the growth beside the fade-in instead of after it. The hold is then
    // appended from 0.3 s to 2.3 s, with or without a fader.
    _sequence.Insert(0.0f, TweenScale(node, 1.0f, 0.3f).SetEase(Ease::OutBack)).AppendInterval(2.0f);
    if (group) _sequence.Append(TweenGroupAlpha(*group, 0.0f, 0.3f).SetEase(Ease::Linear));
    else _sequence.AppendInterval(0.3f);
    _sequence.OnComplete(SwitchOff(node)).SetTarget(node);
}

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

void EnterDoorText::OnCreate() { GetNode().SetLocalScale(Vec3{0.0f}); }

void EnterDoorText::OnStart() {
    Node& node = GetNode();
    // The shrink returns the node to the zero scale it was created with, just before it is
    // switched off at 0.4 + 1.2 + 0.4 s.
    _sequence = NewSequence()
                    .Append(TweenScale(node, 1.0f, 0.4f).SetEase(Ease::OutBack))
                    .AppendInterval(1.2f)
                    .Append(TweenScale(node, 0.0f, 0.4f).SetEase(Ease::InBack))
                    .OnComplete(SwitchOff(node))
                    .SetTarget(node);
}

} // namespace encore
