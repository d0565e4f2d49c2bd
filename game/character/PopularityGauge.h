// The popularity gauge that floats over the character: a bar filled to the popularity ratio and
// a label with the phase name, both in the phase's colour. It turns to face the main camera after
// every frame's updates, and hides itself at the goal line.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/character/PopularityPhase.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;
class Image;
class Node;
class TextLabel;

class PopularityGauge final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds of the bar's fill tween (out-quartic).
    static constexpr float kBarFillSeconds = 0.1f;

    /// Tweens the bar's fill (0..1, the popularity ratio) there over 0.1 s, killing a running fill.
    void SetBarValue(float value);
    /// Sets the label to the phase's translated name and colours label and bar with the phase's
    /// colour, then restarts the label pulse (also for a value outside the enumeration).
    void SetBarPhase(PopularityPhase phase);

    /// The localization term of a phase ("InGame/Unknown"); empty outside the enumeration.
    static std::string_view PhaseTerm(PopularityPhase phase);
    /// The colour field of a phase; nullptr outside the enumeration.
    const Color* PhaseColor(PopularityPhase phase) const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "PopularityGauge"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Color _excellentStateColor{1.0f, 0.84f, 0.1f, 1.0f};
    Color _goodStateColor{0.35f, 0.85f, 0.3f, 1.0f};
    Color _averageStateColor{0.2f, 0.7f, 1.0f, 1.0f};
    Color _fairStateColor{0.95f, 0.55f, 0.2f, 1.0f};
    Color _badStateColor{0.9f, 0.25f, 0.3f, 1.0f};
    Ref<Image> _barValueImage;
    Ref<TextLabel> _phaseText;
    Ref<Node> _mainCamTransform;
    Tween _barFillTween;
    Tween _textScaleSequence;
};

} // namespace encore
