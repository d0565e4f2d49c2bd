// The character's movement after the goal line: it runs on by physics over the bonus panels,
// still steered sideways, takes the multiplier of the last panel it crosses, and ends either
// on the stage (walks to the finish spot) or, after running off the runway with its last
// measured velocity, in the audience seats. Either ending pays the run's coins once and asks
// for the result screen. A probe hit on a face steeper than 60 degrees (the runway's edge)
// counts as leaving the ground.
#pragma once

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/IEndGameMovement.h"
#include "game/core/InterfaceRef.h"
#include "game/finale/IEndGamePayout.h"

namespace encore {

class Collider;
class DataRegistry;
class GroundDetection;
class Node;
class RigidBody;
struct Collision;

class CharacterMoveDiveEndGame final : public Component, public IEndGameMovement {
public:
    /// Seconds of the walk to the stage's finish spot.
    static constexpr float kStageWalkSeconds = 1.5f;
    /// Seconds from ReachStageFinishPos, and from the landing, to NeedsShowResult.
    static constexpr float kStageResultDelay = 3.0f;
    static constexpr float kSeatsResultDelay = 0.5f;

    /// Forward running and sideways steering on.
    void StartMove() override;
    /// Both off, and the body's velocity set to zero.
    void StopMove();

    /// Coin multiplier of the run: 1 until a bonus panel is crossed, then the last panel's.
    int TotalCoinMultiplier() const { return _totalCoinMultiplier; }
    void SetTotalCoinMultiplier(int multiplier) { _totalCoinMultiplier = multiplier; }

    bool ShouldMoveForward() const { return _shouldMoveForward; }
    bool CanMoveHorizontal() const { return _canMoveHorizontal; }
    /// Velocity measured over the last physics step, world units per second.
    const Vec3& LastVelocity() const { return _lastVelocity; }

    std::string_view TypeName() const override { return "CharacterMoveDiveEndGame"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionBegin(const Collision& collision) override;

private:
    Routine MoveToStageFinishPos();
    Routine OnLandedAudienceSeats();
    /// Pays the coins through the result window (found lazily if it was not there at creation).
    void PayOut();

    Ref<Node> _charModel;
    int _totalCoinMultiplier = 1;
    Ref<RigidBody> _rb;
    bool _shouldMoveForward = false;
    bool _canMoveHorizontal = false;
    Ref<GroundDetection> _groundDetection;
    InterfaceRef<IEndGamePayout> _payout;
    Vec3 _lastVelocity{0.0f};
    Vec3 _lastPos{0.0f};
    Quat _defaultLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    Quat _requiredRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _stageEntered = false;
    bool _seatsLanded = false;
};

} // namespace encore
