// Sideways steering of the character node inside its carrier under the player's drag, shared by
// the ground and the mud variants, which differ only in the character settings they read. The
// character core switches the variants on and off every frame through EnableMovement.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class CharacterSetting;
class Node;

class CharacterSteering : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Written every frame by the character core.
    bool EnableMovement = false;

    /// Target local position of the character node inside the carrier.
    const Vec3& RequiredMovePos() const { return _requiredMovePos; }
    /// Target local rotation of the model node.
    const Quat& RequiredRot() const { return _requiredRot; }
    /// True from PlayerDeath on: the component no longer moves anything.
    bool IsDead() const { return _isDead; }

    void OnTriggerEvent(GameEventType eventType) override;

protected:
    /// The tuning of one variant, read from the settings at each use.
    struct Tuning {
        float horizontalSpeed;  ///< units per screen width dragged
        float smoothness;       ///< per second
        float sidewaysLimit;    ///< units either side of the carrier's centre line
        float turnAngle;        ///< degrees of yaw towards the drag
        float turnSpeed;        ///< degrees per frame
    };
    virtual Tuning ReadTuning(const CharacterSetting& setting) const = 0;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Ref<Node> _charModel;

private:
    Quat _defaultLocalRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _isDead = false;
    Vec3 _requiredMovePos{0.0f};
    Quat _requiredRot{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace encore
