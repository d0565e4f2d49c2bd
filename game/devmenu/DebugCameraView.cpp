/*
 * Moves camera settings between three places: this page's controls, the running camera, and
 * EditedDebugSettings::Values, which the developer views share. Changing a control runs a handler
 * that writes the camera (or its shake source) and then the edited settings. The reset buttons and
 * SyncSettings go through those same handlers, so a value takes one path however it was set. The
 * camera's own values must be recorded as defaults before edited ones are applied, because
 * afterwards they can no longer be read from it; the camera-ready event therefore records first
 * and syncs second.
 */
#include "game/devmenu/DebugCameraView.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/vcam/CameraImpulseSource.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"
#include "game/devmenu/DebugControlBinding.h"
#include "game/devmenu/DebugWindowHandler.h"
#include "game/ui/ButtonBinding.h"

#include <array>
#include <cstdio>
#include <string>

namespace encore {

namespace {

// Keeps a slider's value as the edited setting and shows it on the slider's label.
void KeepValue(float DebugSettings::*setting, const Ref<TextLabel>& label, float value) {
    // Stored before the label is looked up, so a page without that label still keeps the setting.
    // The setting holds the full value and only the text is rounded: 12.34 is kept as 12.34 and
    // shown as "12.3".
    EditedDebugSettings::Values.*setting = value;
    TextLabel* l = label.Get();
    if (!l) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    l->SetText(text);
}

// Turns the camera's node about one local axis (0: pitch, 1: yaw) to `degrees`.
void SetLocalAngle(VirtualCamera* cam, int axis, float degrees) {
    if (!cam) return;
    // Reads all three angles, replaces one and writes the set back, so turning the pitch leaves
    // yaw and roll as they were read. With angles (10, 45, 0), axis 0 and 30 degrees, the node
    // gets (30, 45, 0).
    Vec3 euler = cam->GetNode().LocalEulerAngles();
    euler[axis] = degrees;
    cam->GetNode().SetLocalEulerAngles(euler);
}

} // namespace

// Ties each serialized name to the member it fills, so a renamed string no longer matches data
// saved under the old one. _playingCamFramTransposer is not listed because OnCreate takes it from
// the camera.
void DebugCameraView::Register(DataRegistry& registry) {
    registry.Component<DebugCameraView>("DebugCameraView")
        .Field("_enableShakeToggle", &DebugCameraView::_enableShakeToggle)
        .Field("_playingCamRotXSlider", &DebugCameraView::_playingCamRotXSlider)
        .Field("_playingCamRotYSlider", &DebugCameraView::_playingCamRotYSlider)
        .Field("_playingCamDampingXSlider", &DebugCameraView::_playingCamDampingXSlider)
        .Field("_playingCamDampingYSlider", &DebugCameraView::_playingCamDampingYSlider)
        .Field("_playingCamDampingZSlider", &DebugCameraView::_playingCamDampingZSlider)
        .Field("_playingCamFOVSlider", &DebugCameraView::_playingCamFOVSlider)
        .Field("_playingCamRotXValueLabel", &DebugCameraView::_playingCamRotXValueLabel)
        .Field("_playingCamRotYValueLabel", &DebugCameraView::_playingCamRotYValueLabel)
        .Field("_playingCamDampingXValueLabel", &DebugCameraView::_playingCamDampingXValueLabel)
        .Field("_playingCamDampingYValueLabel", &DebugCameraView::_playingCamDampingYValueLabel)
        .Field("_playingCamDampingZValueLabel", &DebugCameraView::_playingCamDampingZValueLabel)
        .Field("_playingCamFOVValueLabel", &DebugCameraView::_playingCamFOVValueLabel)
        .Field("_resetShakeButton", &DebugCameraView::_resetShakeButton)
        .Field("_resetRotButton", &DebugCameraView::_resetRotButton)
        .Field("_resetDampButton", &DebugCameraView::_resetDampButton)
        .Field("_resetFOVButton", &DebugCameraView::_resetFOVButton)
        .Field("_playingCam", &DebugCameraView::_playingCam)
        .Field("_playingCamImpulseSource", &DebugCameraView::_playingCamImpulseSource);
}

// Expects the registered fields to be filled already, since it reads the camera and every control
// through them. BindValueChanged skips a control that is null, so a page may lack some of its
// sliders.
void DebugCameraView::OnCreate() {
    InGameEvents::Subscribe(this);
    // The damping handlers and RecordDefaults reach the framing body through this reference.
    // Without a camera it stays empty, and damping then changes only the settings and labels.
    if (VirtualCamera* cam = _playingCam.Get()) _playingCamFramTransposer = Ref<FramingBody>(cam->Body());
    BindValueChanged(_enableShakeToggle.Get(), *this, &DebugCameraView::OnEnableShakeToggleChanged);
    BindValueChanged(_playingCamRotXSlider.Get(), *this, &DebugCameraView::OnPlayingCamRotXSliderChanged);
    BindValueChanged(_playingCamRotYSlider.Get(), *this, &DebugCameraView::OnPlayingCamRotYSliderChanged);
    BindValueChanged(_playingCamDampingXSlider.Get(), *this, &DebugCameraView::OnPlayingCamDampXSliderChanged);
    BindValueChanged(_playingCamDampingYSlider.Get(), *this, &DebugCameraView::OnPlayingCamDampYSliderChanged);
    BindValueChanged(_playingCamDampingZSlider.Get(), *this, &DebugCameraView::OnPlayingCamDampZSliderChanged);
    BindValueChanged(_playingCamFOVSlider.Get(), *this, &DebugCameraView::OnPlayingCamFOVSliderChanged);
    BindButton(_resetShakeButton.Get(), *this, &DebugCameraView::OnClickResetShakeButton);
    BindButton(_resetRotButton.Get(), *this, &DebugCameraView::OnClickResetRotButton);
    BindButton(_resetDampButton.Get(), *this, &DebugCameraView::OnClickResetDampButton);
    BindButton(_resetFOVButton.Get(), *this, &DebugCameraView::OnClickResetFOVButton);
}

// Ends the subscription made in OnCreate, so that events raised later do not reach a destroyed
// view.
void DebugCameraView::OnDestroy() { InGameEvents::Dispose(this); }

// The choice is stored even when no impulse source is assigned, so it can still be saved in a
// preset or applied by a later sync.
void DebugCameraView::OnEnableShakeToggleChanged(bool isOn) {
    if (CameraImpulseSource* shake = _playingCamImpulseSource.Get()) shake->SetEnabled(isOn);
    EditedDebugSettings::Values.EnableCamShake = isOn;
}

// Also called directly by SyncSettings, so it must give the same result when run twice with one
// value. The same holds for the other slider handlers.
void DebugCameraView::OnPlayingCamRotXSliderChanged(float value) {
    SetLocalAngle(_playingCam.Get(), 0, value);
    KeepValue(&DebugSettings::PlayingCamRotX, _playingCamRotXValueLabel, value);
}

void DebugCameraView::OnPlayingCamRotYSliderChanged(float value) {
    SetLocalAngle(_playingCam.Get(), 1, value);
    KeepValue(&DebugSettings::PlayingCamRotY, _playingCamRotYValueLabel, value);
}

void DebugCameraView::OnPlayingCamDampXSliderChanged(float value) {
    // Writes straight into the body's field; each damping axis has its own handler, so one slider
    // never disturbs the other two.
    if (FramingBody* body = _playingCamFramTransposer.Get()) body->xDamping = value;
    KeepValue(&DebugSettings::PlayingCamDampingX, _playingCamDampingXValueLabel, value);
}

void DebugCameraView::OnPlayingCamDampYSliderChanged(float value) {
    if (FramingBody* body = _playingCamFramTransposer.Get()) body->yDamping = value;
    KeepValue(&DebugSettings::PlayingCamDampingY, _playingCamDampingYValueLabel, value);
}

void DebugCameraView::OnPlayingCamDampZSliderChanged(float value) {
    if (FramingBody* body = _playingCamFramTransposer.Get()) body->zDamping = value;
    KeepValue(&DebugSettings::PlayingCamDampingZ, _playingCamDampingZValueLabel, value);
}

void DebugCameraView::OnPlayingCamFOVSliderChanged(float value) {
    // Changes only the lens's field of view and leaves the rest of the lens as it is.
    if (VirtualCamera* cam = _playingCam.Get()) cam->lens.fieldOfView = value;
    KeepValue(&DebugSettings::PlayingCamFOV, _playingCamFOVValueLabel, value);
}

// Moves the toggle rather than the shake source: the toggle's change handler then updates the
// source and the edited settings together, and the control cannot disagree with them. The other
// reset buttons work the same way through their sliders.
void DebugCameraView::OnClickResetShakeButton() {
    if (Toggle* t = _enableShakeToggle.Get()) t->SetIsOn(_defaultEnableShake);
}

void DebugCameraView::OnClickResetRotButton() {
    if (Slider* s = _playingCamRotXSlider.Get()) s->SetValue(_defaultPlayingCamRotX);
    if (Slider* s = _playingCamRotYSlider.Get()) s->SetValue(_defaultPlayingCamRotY);
}

void DebugCameraView::OnClickResetDampButton() {
    if (Slider* s = _playingCamDampingXSlider.Get()) s->SetValue(_defaultPlayingCamDampingX);
    if (Slider* s = _playingCamDampingYSlider.Get()) s->SetValue(_defaultPlayingCamDampingY);
    if (Slider* s = _playingCamDampingZSlider.Get()) s->SetValue(_defaultPlayingCamDampingZ);
}

void DebugCameraView::OnClickResetFOVButton() {
    if (Slider* s = _playingCamFOVSlider.Get()) s->SetValue(_defaultPlayingCamFOV);
}

// Pushes the edited settings onto the controls and, through the handlers, onto the camera. Runs on
// NeedsSyncSettings, and after the camera is ready if edited values exist.
void DebugCameraView::SyncSettings() {
    Logger::Info("DEBUG CAMERA VIEW --> Sync Settings");
    // Setting a range or a value fires the handlers, which write into the edited settings: the
    // values are read before any control changes.
    const DebugSettings edited = EditedDebugSettings::Values;
    if (Toggle* shake = _enableShakeToggle.Get()) shake->SetIsOn(edited.EnableCamShake);
    // One row per slider: its range, the value to apply and the handler that carries it to the
    // camera. A new slider needs a row here as well as a binding in OnCreate.
    struct SliderRow {
        Slider* slider;
        float min, max, value;
        void (DebugCameraView::*handler)(float);
    };
    const std::array<SliderRow, 6> rows{{
        {_playingCamRotXSlider.Get(), kRotXMin, kRotXMax, edited.PlayingCamRotX, &DebugCameraView::OnPlayingCamRotXSliderChanged},
        {_playingCamRotYSlider.Get(), kRotYMin, kRotYMax, edited.PlayingCamRotY, &DebugCameraView::OnPlayingCamRotYSliderChanged},
        {_playingCamDampingXSlider.Get(), kDampingMin, kDampingMax, edited.PlayingCamDampingX, &DebugCameraView::OnPlayingCamDampXSliderChanged},
        {_playingCamDampingYSlider.Get(), kDampingMin, kDampingMax, edited.PlayingCamDampingY, &DebugCameraView::OnPlayingCamDampYSliderChanged},
        {_playingCamDampingZSlider.Get(), kDampingMin, kDampingMax, edited.PlayingCamDampingZ, &DebugCameraView::OnPlayingCamDampZSliderChanged},
        {_playingCamFOVSlider.Get(), kFovMin, kFovMax, edited.PlayingCamFOV, &DebugCameraView::OnPlayingCamFOVSliderChanged},
    }};
    for (const SliderRow& row : rows) {
        // A missing slider skips its whole row, so that setting is neither clamped nor applied to
        // the camera here.
        if (!row.slider) continue;
        // The range goes first so that the value is limited by this page's bounds and not by the
        // slider's earlier ones. An edited field of view of 130 becomes 120 on the slider, and the
        // handler call below writes 120 to the lens and back into the settings.
        row.slider->SetRange(row.min, row.max);
        row.slider->SetValue(row.value);
        // A slider already at the edited value fires nothing, yet a fresh scene's camera may
        // differ from it: the (clamped) value is applied and written back in every case.
        (this->*row.handler)(row.slider->Value());
    }
}

void DebugCameraView::RecordDefaults() {
    _hasDefaults = true;
    // Shake has no value to read from the camera, so its default is fixed as on.
    _defaultEnableShake = true;
    // The camera and its body are checked separately: when one is missing, its defaults keep their
    // previous values while the other's are still taken.
    if (VirtualCamera* cam = _playingCam.Get()) {
        const Vec3 euler = cam->GetNode().LocalEulerAngles();
        _defaultPlayingCamRotX = euler.x;
        _defaultPlayingCamRotY = euler.y;
        _defaultPlayingCamFOV = cam->lens.fieldOfView;
    }
    if (FramingBody* body = _playingCamFramTransposer.Get()) {
        _defaultPlayingCamDampingX = body->xDamping;
        _defaultPlayingCamDampingY = body->yDamping;
        _defaultPlayingCamDampingZ = body->zDamping;
    }
}

void DebugCameraView::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::SuccessCameraInit) return;
    // Must come before SyncSettings, which overwrites the camera: in the other order the edited
    // values would be recorded as the defaults, and the reset buttons would return to them. It
    // runs at each camera initialisation, replacing defaults taken earlier.
    RecordDefaults();
    // Filled tells whether the edited settings hold real values; without this check an unfilled
    // struct would be pushed onto the camera.
    if (EditedDebugSettings::Filled) SyncSettings();
}

void DebugCameraView::OnTriggerEvent(DebugEventType eventType) {
    switch (eventType) {
    case DebugEventType::NeedsDefaultValues: {
        // Before the rig has bound the camera the live values stand in: never a zero lens.
        if (!_hasDefaults) RecordDefaults();
        // Fills only the seven fields this page owns and leaves the rest of the shared struct
        // alone. The controls do not move here; that happens on NeedsSyncSettings.
        DebugSettings& s = EditedDebugSettings::Values;
        s.EnableCamShake = _defaultEnableShake;
        s.PlayingCamRotX = _defaultPlayingCamRotX;
        s.PlayingCamRotY = _defaultPlayingCamRotY;
        s.PlayingCamDampingX = _defaultPlayingCamDampingX;
        s.PlayingCamDampingY = _defaultPlayingCamDampingY;
        s.PlayingCamDampingZ = _defaultPlayingCamDampingZ;
        s.PlayingCamFOV = _defaultPlayingCamFOV;
        break;
    }
    case DebugEventType::NeedsSyncSettings: SyncSettings(); break;
    default: break;
    }
}

} // namespace encore
