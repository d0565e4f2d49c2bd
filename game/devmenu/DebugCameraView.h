// The camera page of the developer menu: shake on or off, and the running camera's pitch, yaw,
// per-axis damping and field of view on sliders with one-decimal value labels. The defaults are
// the camera's values when the rig bound it to the character (SuccessCameraInit).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DebugEventType.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class Button;
class CameraImpulseSource;
class DataRegistry;
class FramingBody;
class Slider;
class TextLabel;
class Toggle;
class VirtualCamera;

class DebugCameraView final : public Component,
                              public IEventSubscribable<GameEventType>,
                              public IEventSubscribable<DebugEventType> {
public:
    /// Slider ranges: pitch and yaw in degrees, damping in seconds, field of view in degrees.
    static constexpr float kRotXMin = 0.0f, kRotXMax = 90.0f;
    static constexpr float kRotYMin = -180.0f, kRotYMax = 180.0f;
    static constexpr float kDampingMin = 0.0f, kDampingMax = 10.0f;
    static constexpr float kFovMin = 0.0f, kFovMax = 120.0f;

    void OnEnableShakeToggleChanged(bool isOn);
    void OnPlayingCamRotXSliderChanged(float value);
    void OnPlayingCamRotYSliderChanged(float value);
    void OnPlayingCamDampXSliderChanged(float value);
    void OnPlayingCamDampYSliderChanged(float value);
    void OnPlayingCamDampZSliderChanged(float value);
    void OnPlayingCamFOVSliderChanged(float value);
    void OnClickResetShakeButton();
    void OnClickResetRotButton();
    void OnClickResetDampButton();
    void OnClickResetFOVButton();

    void SyncSettings();

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(DebugEventType eventType) override;

    std::string_view TypeName() const override { return "DebugCameraView"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Takes the running camera's values as the defaults.
    void RecordDefaults();

    Ref<Toggle> _enableShakeToggle;
    Ref<Slider> _playingCamRotXSlider;
    Ref<Slider> _playingCamRotYSlider;
    Ref<Slider> _playingCamDampingXSlider;
    Ref<Slider> _playingCamDampingYSlider;
    Ref<Slider> _playingCamDampingZSlider;
    Ref<Slider> _playingCamFOVSlider;
    Ref<TextLabel> _playingCamRotXValueLabel;
    Ref<TextLabel> _playingCamRotYValueLabel;
    Ref<TextLabel> _playingCamDampingXValueLabel;
    Ref<TextLabel> _playingCamDampingYValueLabel;
    Ref<TextLabel> _playingCamDampingZValueLabel;
    Ref<TextLabel> _playingCamFOVValueLabel;
    Ref<Button> _resetShakeButton;
    Ref<Button> _resetRotButton;
    Ref<Button> _resetDampButton;
    Ref<Button> _resetFOVButton;
    Ref<VirtualCamera> _playingCam;
    Ref<CameraImpulseSource> _playingCamImpulseSource;
    Ref<FramingBody> _playingCamFramTransposer;

    bool _defaultEnableShake = false;
    float _defaultPlayingCamRotX = 0.0f;
    float _defaultPlayingCamRotY = 0.0f;
    float _defaultPlayingCamDampingX = 0.0f;
    float _defaultPlayingCamDampingY = 0.0f;
    float _defaultPlayingCamDampingZ = 0.0f;
    float _defaultPlayingCamFOV = 0.0f;
    bool _hasDefaults = false;
};

} // namespace encore
