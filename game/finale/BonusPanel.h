// A bonus panel of the finale runway. It stands for one popularity phase and carries that
// phase's coin multiplier (phase + 1); at the goal it disappears when the character's phase is
// below its own. The dive movement activates the panel it crosses and takes its multiplier.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/PopularityPhase.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <vector>

namespace encore {

class DataRegistry;
class MeshRenderer;
class ParticleSystem;

class BonusPanel final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The multiplier of a panel requiring `phase`: 1 for Unknown up to 5 for Rockstar.
    static constexpr int MultiplierOf(PopularityPhase phase) { return static_cast<int>(phase) + 1; }

    /// Coin multiplier of this panel, 1..5.
    int CoinMultiplier() const { return MultiplierOf(_requirePopularityPhase); }
    /// Lowest phase at the goal for which the panel stays.
    PopularityPhase RequirePopularityPhase() const { return _requirePopularityPhase; }
    /// Plays every enter effect in list order and lights the panel, putting out the panel lit
    /// before it: the lit panel is the one the runner is on. The panel can be activated again.
    void ActivatePanel();
    /// True while this panel is the lit one.
    bool IsLit() const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "BonusPanel"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetLight(bool on);

    PopularityPhase _requirePopularityPhase = PopularityPhase::Unknown;
    std::vector<Ref<ParticleSystem>> _enterEffects;
    std::vector<Ref<MeshRenderer>> _lightRenderers; ///< glow while the panel is lit
    Color _litEmission{0.3f, 0.26f, 0.12f, 1.0f};   ///< the glow added to their colour
};

} // namespace encore
