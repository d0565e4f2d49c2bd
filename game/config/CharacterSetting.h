// Movement, popularity and camera tuning of the character, from the assets "CharacterSetting"
// and "CharacterSettingCreative" (the creative build's variant).
#pragma once

namespace encore {

class DataRegistry;

class CharacterSetting {
public:
    /// Forward speed on normal ground, units per second.
    float MoveThrustOnGround() const { return _moveThrustOnGround; }
    /// Sideways travel of the steering target for a drag across the whole screen width, units.
    float HMoveSpeedOnGround() const { return _hMoveSpeedOnGround; }
    /// How fast the sideways position follows the steering target, per second.
    float HMoveSmoothnessOnGround() const { return _hMoveSmoothnessOnGround; }
    /// The steering target's sideways offset is clamped to +/- this, units.
    float HMoveDisLimitOnGround() const { return _hMoveDisLimitOnGround; }
    /// Yaw lean of the model towards the drag while dragging, degrees.
    float CharRotLimitYOnGround() const { return _charRotLimitYOnGround; }
    /// Largest rotation step of the model per frame, degrees per frame.
    float CharRotSpeedYOnGround() const { return _charRotSpeedYOnGround; }
    /// Forward speed on a mud field, units per second.
    float MoveThrustOnLoseField() const { return _moveThrustOnLoseField; }
    /// As HMoveSpeedOnGround, on a mud field, units per screen width.
    float HMoveSpeedOnLoseField() const { return _hMoveSpeedOnLoseField; }
    /// As HMoveSmoothnessOnGround, on a mud field, per second.
    float HMoveSmoothnessOnLoseField() const { return _hMoveSmoothnessOnLoseField; }
    /// As HMoveDisLimitOnGround, on a mud field, units.
    float HMoveDisLimitOnLoseField() const { return _hMoveDisLimitOnLoseField; }
    /// As CharRotLimitYOnGround, on a mud field, degrees.
    float CharRotLimitYOnLoseField() const { return _charRotLimitYOnLoseField; }
    /// As CharRotSpeedYOnGround, on a mud field, degrees per frame.
    float CharRotSpeedYOnLoseField() const { return _charRotSpeedYOnLoseField; }
    /// Largest popularity value, popularity points; at least 1.
    int StackValueMax() const { return _stackValueMax; }
    /// Popularity every run starts with, popularity points; 0..StackValueMax.
    int DefaultStackCount() const { return _defaultStackCount; }
    /// Forward speed on the finale runway, units per second.
    float MoveThrustOnDiveEndGame() const { return _moveThrustOnDiveEndGame; }
    /// Sideways speed on the finale runway, units per screen width, unsmoothed.
    float HMoveSpeedOnDiveEndGame() const { return _hMoveSpeedOnDiveEndGame; }
    /// Sideways clamp on the finale runway, units.
    float HMoveDisLimitOnDiveEndGame() const { return _hMoveDisLimitOnDiveEndGame; }
    /// Model lean on the finale runway, degrees.
    float CharRotLimitYOnDiveEndGame() const { return _charRotLimitYOnDiveEndGame; }
    /// Model rotation step on the finale runway, degrees per frame.
    float CharRotSpeedYOnDiveEndGame() const { return _charRotSpeedYOnDiveEndGame; }
    /// Running-camera distance added per popularity phase index, units.
    float AdditionalCameraDisPerPopularityPhase() const { return _additionalCameraDisPerPopularityPhase; }
    /// Running-camera pitch added per popularity phase index, degrees.
    float AdditionalCameraRotXPerPopularityPhase() const { return _additionalCameraRotXPerPopularityPhase; }
    /// Pick-ups per praise pop-up; stored, not read.
    int RequiredPickCountPerPraise() const { return _requiredPickCountPerPraise; }

    /// Registers the stored fields and the limits check with the data registry.
    static void Register(DataRegistry& registry);

private:
    float _moveThrustOnGround = 0.0f;
    float _hMoveSpeedOnGround = 0.0f;
    float _hMoveSmoothnessOnGround = 0.0f;
    float _hMoveDisLimitOnGround = 0.0f;
    float _charRotLimitYOnGround = 0.0f;
    float _charRotSpeedYOnGround = 0.0f;
    float _moveThrustOnLoseField = 0.0f;
    float _hMoveSpeedOnLoseField = 0.0f;
    float _hMoveSmoothnessOnLoseField = 0.0f;
    float _hMoveDisLimitOnLoseField = 0.0f;
    float _charRotLimitYOnLoseField = 0.0f;
    float _charRotSpeedYOnLoseField = 0.0f;
    int _stackValueMax = 0;
    int _defaultStackCount = 0;
    float _moveThrustOnDiveEndGame = 0.0f;
    float _hMoveSpeedOnDiveEndGame = 0.0f;
    float _hMoveDisLimitOnDiveEndGame = 0.0f;
    float _charRotLimitYOnDiveEndGame = 0.0f;
    float _charRotSpeedYOnDiveEndGame = 0.0f;
    float _additionalCameraDisPerPopularityPhase = 0.0f;
    float _additionalCameraRotXPerPopularityPhase = 0.0f;
    int _requiredPickCountPerPraise = 0;
};

} // namespace encore
