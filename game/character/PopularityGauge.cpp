/*
 * Shows popularity through two separate tweens, one for the bar's fill and one for the label's
 * scale. Each is killed before its successor is built, so two tweens never compete for the same
 * property. A phase change goes through two lookups, one for the text and one for the colour.
 * OnCreate leaves the node inactive, so the gauge has to be activated from outside before it
 * shows.
 */
#include "game/character/PopularityGauge.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/core/InGameEvents.h"

#include <string>

namespace encore {

void PopularityGauge::Register(DataRegistry& registry) {
    registry.Component<PopularityGauge>("PopularityGauge")
        .Field("_excellentStateColor", &PopularityGauge::_excellentStateColor)
        .Field("_goodStateColor", &PopularityGauge::_goodStateColor)
        .Field("_averageStateColor", &PopularityGauge::_averageStateColor)
        .Field("_fairStateColor", &PopularityGauge::_fairStateColor)
        .Field("_badStateColor", &PopularityGauge::_badStateColor)
        .Field("_barValueImage", &PopularityGauge::_barValueImage)
        .Field("_phaseText", &PopularityGauge::_phaseText);
}

std::string_view PopularityGauge::PhaseTerm(PopularityPhase phase) {
    switch (phase) {
    case PopularityPhase::Unknown: return "InGame/Unknown";
    case PopularityPhase::Obscure: return "InGame/Obscure";
    case PopularityPhase::Known: return "InGame/Known";
    case PopularityPhase::Famous: return "InGame/Famous";
    case PopularityPhase::Rockstar: return "InGame/Rockstar";
    }
    return {};
}

const Color* PopularityGauge::PhaseColor(PopularityPhase phase) const {
    switch (phase) {
    case PopularityPhase::Unknown: return &_badStateColor;
    case PopularityPhase::Obscure: return &_fairStateColor;
    case PopularityPhase::Known: return &_averageStateColor;
    case PopularityPhase::Famous: return &_goodStateColor;
    case PopularityPhase::Rockstar: return &_excellentStateColor;
    }
    return nullptr;
}

void PopularityGauge::OnCreate() {
    InGameEvents::Subscribe(this);
    // The bar starts full, so a first value of 0.3 makes it drain from 1 to 0.3 instead of growing
    // from empty.
    if (Image* bar = _barValueImage.Get()) bar->SetFillAmount(1.0f);
    // The camera is looked up once; with no main camera at this moment the gauge keeps whatever
    // rotation it has.
    if (Camera* camera = Camera::Main()) _mainCamTransform = &camera->GetNode();
    GetNode().SetActive(false);
}

void PopularityGauge::OnDestroy() {
    InGameEvents::Dispose(this);
    _barFillTween.Kill();
    _textScaleSequence.Kill();
}

void PopularityGauge::OnLateUpdate() {
    // Copies the camera's rotation instead of aiming at its position, which keeps the gauge
    // parallel to the screen even at its edges.
    if (Node* cam = _mainCamTransform.Get()) GetNode().SetRotation(cam->Rotation());
}

void PopularityGauge::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerReachGoal) GetNode().SetActive(false);
}

void PopularityGauge::SetBarValue(float value) {
    _barFillTween.Kill();
    Image* bar = _barValueImage.Get();
    if (!bar) return;
    // The tween's callbacks hold a Ref, not the raw pointer: if the image goes away during the
    // fill, the getter answers 0 and the setter does nothing.
    Ref<Image> ref(bar);
    _barFillTween = TweenTo<float>([ref] { return ref ? ref->FillAmount() : 0.0f; },
                                   [ref](float v) {
                                       if (ref) ref->SetFillAmount(v);
                                   },
                                   value, kBarFillSeconds)
                        .SetEase(Ease::OutQuart)
                        .SetTarget(*bar);
}

void PopularityGauge::SetBarPhase(PopularityPhase phase) {
    TextLabel* label = _phaseText.Get();
    const std::string_view term = PhaseTerm(phase);
    // A phase outside the enumeration yields no colour, so label and bar keep their previous text
    // and colours.
    if (const Color* color = PhaseColor(phase)) {
        if (label) {
            label->SetText(Runtime::Get().GetService<Localization>().Translate(term));
            label->SetColor(*color);
        }
        if (Image* bar = _barValueImage.Get()) bar->SetColor(*color);
    }
    _textScaleSequence.Kill();
    if (!label) return;
    Node& node = label->GetNode();
    // The pulse takes 0.2 + 0.3 + 0.2 = 0.7 seconds. Both scales are absolute targets, so a pulse
    // restarted while the label is enlarged still ends at 1 and repeated phase changes cannot make
    // the label grow.
    _textScaleSequence = NewSequence()
                             .Append(TweenScale(node, 2.5f, 0.2f).SetEase(Ease::OutQuart))
                             .AppendInterval(0.3f)
                             .Append(TweenScale(node, 1.0f, 0.2f).SetEase(Ease::InQuart))
                             .SetTarget(node);
}

} // namespace encore
