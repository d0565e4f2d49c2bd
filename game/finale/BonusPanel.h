// A bonus panel of the finale runway. It stands for one popularity phase and carries that
// phase's coin multiplier (phase + 1); at the goal it disappears when the character's phase is
// below its own. The dive movement activates the panel it crosses and takes its multiplier.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/PopularityPhase.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <vector>

namespace encore {

class DataRegistry;
class ParticleSystem;

class BonusPanel final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The multiplier of a panel requiring `phase`: 1 for Unknown up to 5 for Rockstar.
    static constexpr int MultiplierOf(PopularityPhase phase) { return static_cast<int>(phase) + 1; }

    /// Coin multiplier of this panel, 1..5.
    int CoinMultiplier() const { return MultiplierOf(_requirePopularityPhase); }
    /// Lowest phase at the goal for which the panel stays.
    PopularityPhase RequirePopularityPhase() const { return _requirePopularityPhase; }
    /// Plays every enter effect in list order; the panel can be activated again.
    void ActivatePanel();

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "BonusPanel"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    PopularityPhase _requirePopularityPhase = PopularityPhase::Unknown;
    std::vector<Ref<ParticleSystem>> _enterEffects;
};

} // namespace encore
