// The lane mover on the character's carrier node: pushes the carrier forward along the course at
// the speed the character core sets each frame, and carries it along a segment's turn path with
// a quarter turn where the course bends (tween driven, independent of physics).
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <vector>

namespace encore {

class DataRegistry;
class GroundDetection;
class Node;
class RigidBody;

class CharacterMoveLane final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds every turn takes, whatever its path length.
    static constexpr float kTurnDuration = 1.2f;

    /// Stores the forward speed (units per second) when it differs from the current one.
    void SetMoveSpeed(float speed);
    /// Forward speed, units per second.
    float CurrentMoveSpeed() const { return _currentMoveSpeed; }
    /// True from the start of a turn until its path tween completes.
    bool IsTurning() const { return _isTurning; }

    /// Starts a turn through `path` (world points: entrance, move-path points, exit): a quarter
    /// turn right when the exit's local x is at least the entrance's, else left, over 1.2 s.
    /// Raises StartPlayerTurn now and EndPlayerTurn when the path completes.
    void Turn(const std::vector<Vec3>& path, const Node& entrance, const Node& exit);

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CharacterMoveLane"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    Ref<RigidBody> _rb;
    Ref<GroundDetection> _groundDetection;
    float _currentMoveSpeed = 0.0f;
    bool _isTurning = false;
};

} // namespace encore
