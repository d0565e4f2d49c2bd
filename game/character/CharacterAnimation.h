// Drives the animator parameters of the visible character model: the body, arm and upper-body
// animations chosen every frame from the steering mode and popularity phase, and the poses the
// run's events ask for (goal, contacts, phase changes, the dive and the stage finale).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/character/PopularityPhase.h"

#include <cstdint>
#include <vector>

namespace encore {

class Animator;
class CharacterMoveGround;
class CharacterMovePopularityLoseField;
class DataRegistry;

class CharacterAnimation final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Body animation; each value names the controller parameter of the same name.
    enum class CharAnimation : std::int32_t {
        GuitarPlaying = 0,          ///< bool
        SadWalking = 1,             ///< bool
        Walking = 2,                ///< bool
        Running = 3,                ///< bool
        Defeat = 4,                 ///< trigger
        PhaseUpJump = 5,            ///< trigger
        RunningBeforeStageDive = 6, ///< bool
        DiveToFans = 7,             ///< bool
        Diving = 8,                 ///< bool
        StageWalking = 9,           ///< bool
        StageFinish = 10,           ///< bool
        NormalVictory = 11,         ///< bool
        Victory = 12,               ///< trigger
        CreaDefeat = 13,            ///< bool
    };
    /// Arm layer; every value but None is a bool of the same name.
    enum class CharArmsAnimation : std::int32_t {
        None = 0,
        ArmsCarryingGuitar = 1,
        ArmsWaving = 2,
        ArmsVictory = 3,
    };
    /// Upper-body layer: two one-frame triggers and a bool of the same names.
    enum class CharUpperBodyAnimation : std::int32_t {
        None = 0,
        UBodyPopularityUp = 1,
        UBodyPopularityDown = 2,
        UBodyDefeat = 3,
    };

    /// Seconds from ReachDivePos (the leap) to the Diving pose.
    static constexpr float kDivingDelay = 0.8f;
    /// Seconds from ReachStageFinishPos (the stage pose) to the Victory trigger.
    static constexpr float kVictoryDelay = 2.0f;

    /// Writes every body parameter on every collected animator: the chosen bool true and the
    /// others false, the chosen trigger set, "CreaDefeat" true only for CreaDefeat.
    void SetAnimation(CharAnimation animation);
    /// Writes the three arm bools: only the chosen one true (None clears them all).
    void SetAnimation(CharArmsAnimation animation);
    /// Fires the popularity trigger for one frame when chosen, then "UBodyDefeat".
    void SetAnimation(CharUpperBodyAnimation animation);

    /// The animators the parameters go to, as collected at the last CharSkinLoaded.
    const std::vector<Ref<Animator>>& Animators() const { return _animators; }

    /// Body and arm animations of a popularity phase while steering on normal ground.
    static CharAnimation GroundBodyOf(PopularityPhase phase);
    static CharArmsAnimation GroundArmsOf(PopularityPhase phase);

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CharacterAnimation"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Every animator on the character node's active descendants, at this moment.
    void CollectAnimators();

    std::vector<Ref<Animator>> _animators;
    std::vector<Animator*> _found; // reused by CollectAnimators
    Ref<CharacterMoveGround> _groundMovement;
    Ref<CharacterMovePopularityLoseField> _loseFieldMovement;
};

} // namespace encore
