/*
 * Turns popularity phase events into a short banner animation with a haptic. LevelStart opens a
 * gate, reaching the goal or dying closes it, and only phase events that arrive while it is open
 * get to Announce. Announce stops what is still playing, puts the banner back to its starting
 * state and builds new sequences from the timing fields.
 */
#include "game/ui/PhaseChangeBanner.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/PopularityGauge.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/device/Vibration.h"
#include "game/ui/UiTweens.h"

#include <string>

namespace encore {

namespace phase_banner {

// The colour the runner's gauge shows for a phase (white without a runner): the banner speaks
// the gauge's language.
Color PhaseColour(PopularityPhase phase) {
    // The runner is looked up by tag on each call, not held; a missing popularity component, gauge
    // or colour also ends in white.
    const Node* player = Runtime::Get().FindWithTag(TagName::Player);
    const auto* popularity = player ? player->GetComponent<CharacterPopularity>() : nullptr;
    const PopularityGauge* gauge = popularity ? popularity->Gauge() : nullptr;
    const Color* colour = gauge ? gauge->PhaseColor(phase) : nullptr;
    return colour ? *colour : colors::kWhite;
}

} // namespace phase_banner

void PhaseChangeBanner::Register(DataRegistry& registry) {
    registry.Component<PhaseChangeBanner>("PhaseChangeBanner")
        .Field("_banner", &PhaseChangeBanner::_banner)
        .Field("_fader", &PhaseChangeBanner::_fader)
        .Field("_label", &PhaseChangeBanner::_label)
        .Field("_burst", &PhaseChangeBanner::_burst)
        .Field("_upPopSeconds", &PhaseChangeBanner::_upPopSeconds)
        .Field("_upHoldSeconds", &PhaseChangeBanner::_upHoldSeconds)
        .Field("_upFadeSeconds", &PhaseChangeBanner::_upFadeSeconds)
        .Field("_upScale", &PhaseChangeBanner::_upScale)
        .Field("_burstSeconds", &PhaseChangeBanner::_burstSeconds)
        .Field("_burstScale", &PhaseChangeBanner::_burstScale)
        .Field("_downPopSeconds", &PhaseChangeBanner::_downPopSeconds)
        .Field("_downHoldSeconds", &PhaseChangeBanner::_downHoldSeconds)
        .Field("_downFadeSeconds", &PhaseChangeBanner::_downFadeSeconds)
        .Field("_downScale", &PhaseChangeBanner::_downScale)
        .Field("_downSink", &PhaseChangeBanner::_downSink)
        .Field("_downColorStrength", &PhaseChangeBanner::_downColorStrength);
}

void PhaseChangeBanner::OnCreate() {
    InGameEvents::Subscribe(this);
    if (RectTransform* banner = _banner.Get()) {
        // Read once, before any announcement has moved the banner; each later one starts from this
        // position.
        _restPosition = banner->AnchoredPosition();
        banner->GetNode().SetActive(false);
    }
}

void PhaseChangeBanner::OnDestroy() {
    InGameEvents::Dispose(this);
    _sequence.Kill();
    _burstSequence.Kill();
}

void PhaseChangeBanner::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::LevelStart: _running = true; break;
    case GameEventType::PlayerReachGoal:
    // This only blocks new announcements; one already on screen plays to its end.
    case GameEventType::PlayerDeath: _running = false; break;
    case GameEventType::PopularityPhaseUp:
        if (_running) Announce(true);
        break;
    case GameEventType::PopularityPhaseDown:
        if (_running) Announce(false);
        break;
    default: break;
    }
}

void PhaseChangeBanner::Announce(bool up) {
    RectTransform* banner = _banner.Get();
    TextLabel* label = _label.Get();
    // The banner and label are required, while the fader and burst are optional and their steps
    // are skipped when absent.
    if (!banner || !label) return;
    // A new change replaces the one on screen. Left running, the old sequence would fight the new
    // one over scale, position and alpha, and its completion could switch the node off too early.
    _sequence.Kill();
    _burstSequence.Kill();
    // The event tells only the direction, so the static phase must already hold the new value when
    // the event is raised.
    const PopularityPhase phase = CharacterPopularity::CurrentPopularityPhase;
    const Color colour = phase_banner::PhaseColour(phase);
    label->SetText(Runtime::Get().GetService<Localization>().Translate(PopularityGauge::PhaseTerm(phase)));
    const Color grey{0.62f, 0.62f, 0.66f, 1.0f};
    // At the default strength of 0.55, a red channel of 1.0 becomes 0.62 + 0.38 * 0.55 = 0.829 on
    // a phase down.
    label->SetColor(up ? colour : Color::Lerp(grey, colour, _downColorStrength));

    Node& node = banner->GetNode();
    node.SetActive(true);
    // A killed sequence leaves position, scale and alpha wherever they were, so all three are set
    // again before the new one starts.
    banner->SetAnchoredPosition(_restPosition);
    node.SetLocalScale(Vec3{0.0f});
    GroupFader* fader = _fader.Get();
    if (fader) fader->SetAlpha(1.0f);

    const float rest = up ? _upScale : _downScale;
    // With the defaults a phase up lasts 0.28 + 0.8 + 0.35 = 1.43 s, if there is a fader.
    _sequence = NewSequence().Append(TweenScale(node, rest, up ? _upPopSeconds : _downPopSeconds).SetEase(up ? Ease::OutBack : Ease::OutQuad));
    // The sink starts together with the scaling but lasts for pop plus hold, 0.2 + 0.5 = 0.7 s by
    // default.
    if (!up) _sequence.Join(TweenAnchoredAxis(*banner, 1, _restPosition.y - _downSink, _downPopSeconds + _downHoldSeconds).SetEase(Ease::OutQuad));
    _sequence.AppendInterval(up ? _upHoldSeconds : _downHoldSeconds);
    if (fader) _sequence.Append(TweenGroupAlpha(*fader, 0.0f, up ? _upFadeSeconds : _downFadeSeconds).SetEase(Ease::Linear));
    _sequence.OnComplete(SwitchOffWhenDone(node)).SetTarget(node);

    if (Image* burst = _burst.Get()) {
        Node& burstNode = burst->GetNode();
        // Switched off on a phase down, so that a burst cut short by the kill above does not stay
        // visible.
        burstNode.SetActive(up);
        if (up) {
            Color start = colour;
            // The burst starts slightly transparent and small, then grows and fades over the same
            // _burstSeconds.
            start.a = 0.85f;
            burst->SetColor(start);
            burstNode.SetLocalScale(Vec3{0.3f});
            _burstSequence = NewSequence()
                                 .Append(TweenScale(burstNode, _burstScale, _burstSeconds).SetEase(Ease::OutCubic))
                                 .Join(TweenGraphicAlpha(*burst, 0.0f, _burstSeconds).SetEase(Ease::InQuad))
                                 .SetTarget(burstNode);
        }
    }
    // Reached only when the banner and label exist, so no haptic comes without its announcement.
    Vibration::Play(up ? HapticFeedback::Success : HapticFeedback::SoftImpact);
}

} // namespace encore
