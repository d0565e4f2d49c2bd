// The developer menu window: four tab pages (general, object, UI, camera) and the preset flow.
// It fills the settings being edited (EditedDebugSettings, kept for the whole process), so tuning
// made in one run is applied again by the views in every later run, and tells the views through
// DebugEventType when to contribute the live values and when to sync (refresh and apply).
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/config/EditedDebugSettings.h"
#include "game/core/DebugEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/devmenu/DebugMenuTab.h"
#include "game/ui/IWindowLifecycle.h"

#include <string>
#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class GroupFader;
class Image;
class UIManager;

class DebugWindowHandler final : public Component, public IWindowLifecycle, public IEventSubscribable<DebugEventType> {
public:
    /// The built-in preset, which can be neither overwritten nor deleted.
    static constexpr std::string_view DefaultPresetName = "Default";
    /// Fade of the close button, seconds.
    static constexpr float kCloseFadeSeconds = 0.3f;

    /// Selects the general tab, then creates "Default" (empty store) or loads the current
    /// preset (nothing edited yet); a second opening in the same process changes nothing.
    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    /// Shows the page of tab `tabIndex` (0..3) and colours the tab buttons; others ignored.
    void OnClickTabButton(int tabIndex);
    /// Rebuilds EditedDebugSettings from the live values (NeedsDefaultValues), stores it as "Default",
    /// makes "Default" current, saves the presets and syncs the views.
    void StoreDefaultPreset();
    /// Copies the current preset into EditedDebugSettings and syncs the views. A current name that
    /// names no stored preset falls back to "Default" (created from the live values when missing).
    void LoadCurrentPreset();
    /// Hides the window with a 0.3 s fade.
    void OnClickCloseButton();
    /// Starts a new run (the record is saved first).
    void OnClickReloadButton();

    /// PresetCreated, PresetChanged and PresetDeleted load the current preset.
    void OnTriggerEvent(DebugEventType eventType) override;

    DebugMenuTab CurrentTab() const { return _currentTab; }

    std::string_view TypeName() const override { return "DebugWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<GroupFader> _generalView;
    Ref<GroupFader> _objectView;
    Ref<GroupFader> _uiView;
    Ref<GroupFader> _cameraView;
    Ref<Image> _generalTabButton;
    Ref<Image> _objectTabButton;
    Ref<Image> _uiTabButton;
    Ref<Image> _cameraTabButton;
    Color _activeTabColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color _inactiveTabColor{0.6f, 0.6f, 0.6f, 1.0f};
    Ref<Button> _closeButton;
    Ref<Button> _reloadButton;
    DebugMenuTab _currentTab = DebugMenuTab::General;
    Ref<UIManager> _uiManager;
};

} // namespace encore
