// The brain of the player character: its contact rules (items, rivals and supporters, segment
// joints, the goal line), the per-frame choice of movement mode and forward speed, the mud check
// that drains popularity on a lose field, the hand-over to the finale at the goal line, the skin
// loading and the death entry point. The movement components move the character under the flags
// and speed set here; popularity arithmetic lives in CharacterPopularity.
#pragma once

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/EndGameType.h"
#include "game/character/IEndGameMovement.h"
#include "game/character/IPopularityPopup.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InterfaceRef.h"

#include <cstddef>
#include <vector>

namespace encore {

class CharacterEffectRenderer;
class CharacterMoveGround;
class CharacterMoveLane;
class CharacterMovePopularityLoseField;
class CharacterPopularity;
class Collider;
class DataRegistry;
class GroundDetection;
class Node;
class RagdollActivator;
class RigidBody;

class CharacterCore final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Side of the mud probe box, half extents in units on each axis.
    static constexpr float kLoseFieldProbeHalfExtent = 0.1f;
    /// Seconds between two mud checks.
    static constexpr float kLoseFieldCheckInterval = 0.05f;
    /// Popularity lost per drain tick, and seconds between ticks.
    static constexpr int kLoseFieldLoseValue = 1;
    static constexpr float kLoseFieldLoseInterval = 0.33f;
    /// Room kept for the colliders under the mud probe and for the points of a corner's path.
    static constexpr std::size_t kReservedOverlaps = 16;
    static constexpr std::size_t kReservedTurnPoints = 16;
    /// Seconds the character stands still after touching a rival or supporter.
    static constexpr float kContactFreezeSeconds = 1.0f;

    /// CharacterPopularity::Gain, the gain effect, then a rising gain text.
    void GainPopularity(int value);
    /// CharacterPopularity::Lose, the lose effect, then a falling loss text.
    void LosePopularity(int value);
    /// Kills the character: no more steering, wind lines off, ragdoll (with a random velocity
    /// change near `force`, world units per second, unless it is zero), then PlayerDeath and a
    /// failure haptic. The only place that raises PlayerDeath. Death is final: the mud check and
    /// the drain stop, the body's own colliders switch off, and no contact, delayed re-enable or
    /// later call moves the character or lets it pick anything up again; a second call does
    /// nothing.
    void Death(const Vec3& force);
    /// Stops the popularity drain if one runs.
    void StopLosePopularityOverTime();
    /// Shows the selected character skin only, then raises CharSkinLoaded.
    void LoadSkin();
    /// The per-frame choice of steering variant and forward speed.
    void HandleMovement();

    // --- state, read-only ---------------------------------------------------------------------
    bool OnLoseField() const { return _onLoseField; }
    bool IsReachedGoal() const { return _isReachedGoal; }
    bool AllowUserInput() const { return _allowUserInput; }
    bool IsDead() const { return _isDead; }
    /// True while a popularity drain runs.
    bool IsLosingOverTime() const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CharacterCore"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine LosePopularityIfOnLoseField();
    Routine LosePopularityOverTime(int loseValue, float loseInterval);
    Routine OnReachGoal(EndGameType endGameType);
    void ContactInteractiveCharacter(Node& other);
    void EnterSegmentJoint(Node& other);

    Ref<Node> _charModels;
    bool _onLoseField = false;
    bool _isReachedGoal = false;
    bool _isDead = false;
    bool _allowUserInput = false;
    Ref<CharacterMoveLane> _laneMovement;
    Ref<CharacterMoveGround> _groundMovement;
    Ref<CharacterMovePopularityLoseField> _loseFieldMovement;
    InterfaceRef<IEndGameMovement> _endGameMovement;
    Ref<CharacterEffectRenderer> _effectRenderer;
    Ref<CharacterPopularity> _charPopularity;
    Ref<GroundDetection> _groundDetection;
    Ref<RigidBody> _rb;
    InterfaceRef<IPopularityPopup> _popularityPopup;
    Ref<RagdollActivator> _ragdollActivator;
    RoutineHandle _loseFieldCheckRoutine;
    RoutineHandle _loseOverTimeRoutine;
    std::vector<Collider*> _overlaps; // reused by the mud check, so it does not allocate
    std::vector<Collider*> _ownColliders; // the body's own, switched off at death
    std::vector<Vec3> _turnPath;      // reused by every corner (world space)
};

} // namespace encore
