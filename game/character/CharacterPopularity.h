// The character's popularity during a run: an integer between 0 and the tuned maximum, kept as
// process-wide statics, and the popularity phase its ratio to the maximum gives. Changes the
// value, refreshes the popularity gauge and raises the popularity value and phase events.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/PopularityPhase.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class DataRegistry;
class PopularityGauge;

class CharacterPopularity final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The run's popularity, popularity points, 0..StackValueMax (reset when a character is created).
    static int CurrentPopularityValue;
    /// The phase of CurrentPopularityValue / StackValueMax.
    static PopularityPhase CurrentPopularityPhase;

    /// The tuned maximum, never below 1 (so the ratio never divides by zero).
    static int StackValueMax();

    /// Raises the value by `value` (clamped to 0..StackValueMax), refreshes the gauge, then
    /// raises PopularityValueChanged and PopularityValueUp (even when clamping kept the value).
    void Gain(int value);
    /// Lowers the value by `value` (clamped), refreshes the gauge, then raises
    /// PopularityValueChanged and PopularityValueDown.
    void Lose(int value);
    /// Recomputes ratio and phase and updates the gauge; raises PopularityPhaseUp (higher) or
    /// PopularityPhaseDown (otherwise), then PopularityPhaseChanged, when the phase changed or
    /// when `forceNotify` is set.
    void RefreshPopularityGauge(bool forceNotify);

    /// The gauge in use (creative or normal), empty when the template has none.
    PopularityGauge* Gauge() const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CharacterPopularity"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    /// Adds `delta` to the value with clamping, without overflow for any int.
    static void AddClamped(int delta);
    void SetGaugeActive(bool active);

    Ref<PopularityGauge> _gaugeProd;
    Ref<PopularityGauge> _gaugeCrea;
    Ref<PopularityGauge> _gauge;
};

} // namespace encore
