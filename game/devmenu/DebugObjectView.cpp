/*
 * Drives two switches of the running scene, fog and scenery, and mirrors each into the shared
 * record EditedDebugSettings::Values. The scene's colours are read once, shortly after start, and
 * are written to that record when DebugWindowHandler asks for default values. Debug events reach
 * the view from OnCreate, which subscribes, until OnDestroy, which unsubscribes. A sync only moves
 * the scenery switch; the handler bound to it does the showing and storing.
 */
#include "game/devmenu/DebugObjectView.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"
#include "game/devmenu/DebugColorPreviewButton.h"
#include "game/devmenu/DebugControlBinding.h"
#include "game/devmenu/DebugWindowHandler.h"
#include "game/ui/ButtonBinding.h"

namespace encore {

void DebugObjectView::Register(DataRegistry& registry) {
    registry.Component<DebugObjectView>("DebugObjectView")
        .Field("_colorPicker", &DebugObjectView::_colorPicker)
        .Field("_closePickerButton", &DebugObjectView::_closePickerButton)
        .Field("_skyBoxTopColorButton", &DebugObjectView::_skyBoxTopColorButton)
        .Field("_skyBoxEquatorColorButton", &DebugObjectView::_skyBoxEquatorColorButton)
        .Field("_skyBoxBottomColorButton", &DebugObjectView::_skyBoxBottomColorButton)
        .Field("_fogColorButton", &DebugObjectView::_fogColorButton)
        .Field("_enableFogToggle", &DebugObjectView::_enableFogToggle)
        .Field("_showEnvToggle", &DebugObjectView::_showEnvToggle)
        .Field("_resetEnvButton", &DebugObjectView::_resetEnvButton)
        .Field("_envRoot", &DebugObjectView::_envRoot);
}

void DebugObjectView::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Node* picker = _colorPicker.Get()) picker->SetActive(false);
    BindValueChanged(_enableFogToggle.Get(), *this, &DebugObjectView::OnEnableFogToggleChanged);
    BindValueChanged(_showEnvToggle.Get(), *this, &DebugObjectView::OnShowEnvToggleChanged);
    BindButton(_resetEnvButton.Get(), *this, &DebugObjectView::OnClickResetEnvButton);
    BindButton(_closePickerButton.Get(), *this, &DebugObjectView::OnClickClosePickerButton);
}

// Filled stays false until the window handler has stored or loaded a preset, and until then the
// scene keeps its own state. In a later run it is already true, so the view applies the edited
// values without waiting for an event.
void DebugObjectView::OnStart() {
    ComponentExtensions::ExecWithDelay(*this, kStartSyncDelay, [this] {
        RecordDefaults();
        if (EditedDebugSettings::Filled) SyncSettings();
    });
}

void DebugObjectView::OnDestroy() { InGameEvents::Dispose(this); }

// Without a skybox the three sky colours keep their initial zeros; the fog colour is copied either
// way.
void DebugObjectView::RecordDefaults() {
    const RenderSettings& render = Runtime::Get().GetService<RenderSettings>();
    if (render.skybox) {
        _defaultSkyboxTopColor = render.skybox->GetColor("_SkyColor");
        _defaultSkyboxEquatorColor = render.skybox->GetColor("_EquatorColor");
        _defaultSkyboxBottomColor = render.skybox->GetColor("_GroundColor");
    }
    _defaultFogColor = render.fogColor;
}

void DebugObjectView::OnEnableFogToggleChanged(bool isOn) {
    Runtime::Get().GetService<RenderSettings>().fog = isOn;
    EditedDebugSettings::Values.EnableFog = isOn;
}

void DebugObjectView::OnShowEnvToggleChanged(bool isOn) {
    // A missing scenery node skips only the visible part; the flag is stored regardless.
    if (Node* env = _envRoot.Get()) env->SetActive(isOn);
    EditedDebugSettings::Values.ShowEnv = isOn;
}

void DebugObjectView::OnClickResetEnvButton() {
    // Moves the switch alone: OnShowEnvToggleChanged, bound to it in OnCreate, changes the node
    // and the flag.
    if (Toggle* t = _showEnvToggle.Get()) t->SetIsOn(true);
}

void DebugObjectView::OnClickClosePickerButton() {
    if (Node* picker = _colorPicker.Get()) picker->SetActive(false);
}

void DebugObjectView::SyncSettings() {
    Logger::Info("DEBUG OBJECT VIEW --> Sync Settings");
    if (Toggle* t = _showEnvToggle.Get()) t->SetIsOn(EditedDebugSettings::Values.ShowEnv);
}

void DebugObjectView::OnTriggerEvent(DebugEventType eventType) {
    switch (eventType) {
    case DebugEventType::NeedsDefaultValues: {
        // StoreDefaultPreset copies the record into a preset right after triggering this event, so
        // the values must be written before this handler returns.
        DebugSettings& s = EditedDebugSettings::Values;
        s.SkyBoxTopColor = _defaultSkyboxTopColor;
        s.SkyBoxEquatorColor = _defaultSkyboxEquatorColor;
        s.SkyBoxBottomColor = _defaultSkyboxBottomColor;
        s.FogColor = _defaultFogColor;
        // Both switches default to on whatever the scene shows at the moment; only the colours
        // come from the scene.
        s.EnableFog = true;
        s.ShowEnv = true;
        break;
    }
    case DebugEventType::NeedsSyncSettings: SyncSettings(); break;
    default: break;
    }
}

} // namespace encore
