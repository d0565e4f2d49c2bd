// The announcement of a popularity phase change during a run: on a phase up the new phase's
// name pops in large outlined type over a burst in the phase's colour, with a success haptic; on
// a phase down the name sinks in smaller and dimmed, without a burst, with a soft knock. It only
// listens to the popularity events (the arithmetic is not touched) and takes every timing from
// its fields. Changes before the run starts (the start-up refresh) and after it ends are quiet.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;
class Image;
class RectTransform;
class TextLabel;

class PhaseChangeBanner final : public Component, public IEventSubscribable<GameEventType> {
public:
    void OnTriggerEvent(GameEventType eventType) override;

    /// The running announcement (empty before the first).
    Tween Sequence() const { return _sequence; }

    std::string_view TypeName() const override { return "PhaseChangeBanner"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Announce(bool up);

    Ref<RectTransform> _banner;  ///< what scales and moves: the label and the burst
    Ref<GroupFader> _fader;      ///< fades the whole banner
    Ref<TextLabel> _label;
    Ref<Image> _burst;
    /// Phase up: seconds to pop in (out-back), to hold, to fade out; the label's scale at rest.
    float _upPopSeconds = 0.28f;
    float _upHoldSeconds = 0.8f;
    float _upFadeSeconds = 0.35f;
    float _upScale = 1.0f;
    /// The burst behind the label: seconds it grows and fades, and its end scale.
    float _burstSeconds = 0.55f;
    float _burstScale = 2.6f;
    /// Phase down: seconds to appear, to hold and to fade, the label's scale, how far it sinks
    /// (canvas units) and how much of the phase colour is kept (the rest is grey).
    float _downPopSeconds = 0.2f;
    float _downHoldSeconds = 0.5f;
    float _downFadeSeconds = 0.3f;
    float _downScale = 0.7f;
    float _downSink = 60.0f;
    float _downColorStrength = 0.55f;
    bool _running = false;
    Vec2 _restPosition{0.0f};
    Tween _sequence;
    Tween _burstSequence;
};

} // namespace encore
