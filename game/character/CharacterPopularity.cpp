/*
 * Keeps the popularity score within its limits and derives the phase from its share of the
 * maximum. Gain and Lose store the new value, then refresh gauge and phase, then raise the value
 * events, so phase events go out before the value events of the same change. Value and phase are
 * static, so other components read them without holding this one.
 */
#include "game/character/CharacterPopularity.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "game/character/PopularityGauge.h"
#include "game/config/GameSetting.h"
#include "game/config/UpgradeLevels.h"
#include "game/core/InGameEvents.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace encore {

int CharacterPopularity::CurrentPopularityValue = 0;
PopularityPhase CharacterPopularity::CurrentPopularityPhase = PopularityPhase::Unknown;

void CharacterPopularity::Register(DataRegistry& registry) {
    registry.Component<CharacterPopularity>("CharacterPopularity")
        .Field("_gaugeProd", &CharacterPopularity::_gaugeProd)
        .Field("_gaugeCrea", &CharacterPopularity::_gaugeCrea);
}

int CharacterPopularity::StackValueMax() {
    // The settings check refuses a maximum below 1; a catalogue that is not loaded (or a live
    // edit) must still never make the ratio divide by zero.
    return std::max(GameSetting::Character().StackValueMax(), 1);
}

void CharacterPopularity::AddClamped(int delta) {
    // The sum is made in 64 bits and clamped before narrowing: 90 plus 30 with a maximum of 100
    // gives 100, and a huge delta cannot wrap around.
    const std::int64_t wanted = static_cast<std::int64_t>(CurrentPopularityValue) + delta;
    CurrentPopularityValue = static_cast<int>(std::clamp<std::int64_t>(wanted, 0, StackValueMax()));
}

void CharacterPopularity::Gain(int value) {
    AddClamped(value);
    RefreshPopularityGauge(false);
    InGameEvents::Trigger(GameEventType::PopularityValueChanged);
    InGameEvents::Trigger(GameEventType::PopularityValueUp);
}

void CharacterPopularity::Lose(int value) {
    // Negating INT_MIN would overflow: subtract in 64 bits.
    const std::int64_t wanted = static_cast<std::int64_t>(CurrentPopularityValue) - value;
    CurrentPopularityValue = static_cast<int>(std::clamp<std::int64_t>(wanted, 0, StackValueMax()));
    RefreshPopularityGauge(false);
    InGameEvents::Trigger(GameEventType::PopularityValueChanged);
    InGameEvents::Trigger(GameEventType::PopularityValueDown);
}

// A value of 30 with a maximum of 120 gives the ratio 0.25, which sets the bar and selects the
// phase. The bar value follows on every call, the bar phase only on a change or a forced call.
// Without a gauge the phase and its events still work.
void CharacterPopularity::RefreshPopularityGauge(bool forceNotify) {
    const float ratio = static_cast<float>(CurrentPopularityValue) / static_cast<float>(StackValueMax());
    PopularityGauge* gauge = _gauge.Get();
    if (gauge) gauge->SetBarValue(ratio);
    const PopularityPhase phase = PhaseOfRatio(ratio);
    if (!forceNotify && phase == CurrentPopularityPhase) return;
    const PopularityPhase old = CurrentPopularityPhase;
    // Stored before the events, because listeners such as FollowerGroupManager read the static
    // phase when they react.
    CurrentPopularityPhase = phase;
    if (gauge) gauge->SetBarPhase(phase);
    InGameEvents::Trigger(phase > old ? GameEventType::PopularityPhaseUp : GameEventType::PopularityPhaseDown);
    InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
}

PopularityGauge* CharacterPopularity::Gauge() const { return _gauge.Get(); }

void CharacterPopularity::OnCreate() {
    InGameEvents::Subscribe(this);
    // Statics outlive the component: without this reset a new character would begin with the
    // previous one's score and phase.
    CurrentPopularityValue = 0;
    CurrentPopularityPhase = PopularityPhase::Unknown;
    const bool creative = GameSetting::General().IsCreative();
    // Has to be chosen before OnStart, whose Gain already writes to the gauge.
    _gauge = creative ? _gaugeCrea : _gaugeProd;
    // Only the gauge in use is ever shown.
    if (PopularityGauge* unused = (creative ? _gaugeProd : _gaugeCrea).Get(); unused && unused != _gauge.Get()) {
        // Both fields may refer to the same gauge; the comparison above keeps the one in use from
        // being hidden.
        unused->GetNode().SetActive(false);
    }
}

void CharacterPopularity::OnStart() {
    // Each bought level of the starting-popularity upgrade starts the run higher.
    const float bonus = CurrentUpgradeEffect(UpgradeType::DefaultWeight);
    // lround rounds halves away from zero: a start count of 10 with a bonus of 2.5 gives 13.
    Gain(GameSetting::Character().DefaultStackCount() + static_cast<int>(std::lround(bonus)));
    // Gain notifies only if the phase differs from Unknown; the forced call makes sure the phase
    // events go out at the start in either case.
    RefreshPopularityGauge(true);
}

void CharacterPopularity::OnDestroy() { InGameEvents::Dispose(this); }

void CharacterPopularity::SetGaugeActive(bool active) {
    if (PopularityGauge* gauge = _gauge.Get()) gauge->GetNode().SetActive(active);
}

void CharacterPopularity::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::LevelStart: SetGaugeActive(true); break;
    case GameEventType::PlayerDeath: SetGaugeActive(false); break;
    default: break;
    }
}

} // namespace encore
