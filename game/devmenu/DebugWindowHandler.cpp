/*
 * Switches between the four tab pages and decides which preset ends up in the shared record
 * EditedDebugSettings. Opening the window either creates the default preset, loads the current one
 * or leaves earlier edits alone. Data reaches the pages in two steps: the record is filled first,
 * then NeedsSyncSettings tells the views to take it over. For a new default preset,
 * NeedsDefaultValues comes before that and lets the views write their part into the record.
 */
#include "game/devmenu/DebugWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/UIManager.h"

#include <array>

namespace encore {

void DebugWindowHandler::Register(DataRegistry& registry) {
    registry.Component<DebugWindowHandler>("DebugWindowHandler")
        .Field("_generalView", &DebugWindowHandler::_generalView)
        .Field("_objectView", &DebugWindowHandler::_objectView)
        .Field("_uiView", &DebugWindowHandler::_uiView)
        .Field("_cameraView", &DebugWindowHandler::_cameraView)
        .Field("_generalTabButton", &DebugWindowHandler::_generalTabButton)
        .Field("_objectTabButton", &DebugWindowHandler::_objectTabButton)
        .Field("_uiTabButton", &DebugWindowHandler::_uiTabButton)
        .Field("_cameraTabButton", &DebugWindowHandler::_cameraTabButton)
        .Field("_activeTabColor", &DebugWindowHandler::_activeTabColor)
        .Field("_inactiveTabColor", &DebugWindowHandler::_inactiveTabColor)
        .Field("_closeButton", &DebugWindowHandler::_closeButton)
        .Field("_reloadButton", &DebugWindowHandler::_reloadButton);
}

void DebugWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    // Looked up once among the parents; without a manager the close button does nothing.
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    BindButton(_closeButton.Get(), *this, &DebugWindowHandler::OnClickCloseButton);
    BindButton(_reloadButton.Get(), *this, &DebugWindowHandler::OnClickReloadButton);
    // Each tab button is pressed through the button on its image's node, with its fixed index.
    const std::array<Image*, kDebugMenuTabCount> tabs{_generalTabButton.Get(), _objectTabButton.Get(), _uiTabButton.Get(),
                                                       _cameraTabButton.Get()};
    Ref<DebugWindowHandler> self(this);
    for (int i = 0; i < kDebugMenuTabCount; ++i) {
        Image* tab = tabs[static_cast<std::size_t>(i)];
        Button* button = tab ? tab->GetNode().GetComponent<Button>() : nullptr;
        if (!button) continue;
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button->OnClick().Add([self, i] {
            if (DebugWindowHandler* h = self.Get()) h->OnClickTabButton(i);
        });
    }
}

void DebugWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void DebugWindowHandler::WindowWillAppear() {
    OnClickTabButton(static_cast<int>(DebugMenuTab::General));
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!saves) return;
    // An empty store takes precedence over Filled, so a default preset is created even if values
    // have already been edited in this process.
    if (saves->PresetData().DebugSettingPresets.empty()) {
        StoreDefaultPreset();
    } else if (!EditedDebugSettings::Filled) {
        LoadCurrentPreset();
    }
}

void DebugWindowHandler::StoreDefaultPreset() {
    Logger::Info("DEBUG MENU --> Create Default Setings");
    // Starts from a fresh record so that nothing from earlier edits remains in fields that no view
    // fills in.
    EditedDebugSettings::Values = DebugSettings{};
    // The views have to write their values during this call, because the record is copied into the
    // preset right below.
    InGameEvents::Trigger(DebugEventType::NeedsDefaultValues);
    // Without a save manager nothing is stored, but the record still counts as filled and the
    // views are synced.
    if (SaveDataManager* saves = SaveDataManager::Instance()) {
        const std::string name(DefaultPresetName);
        saves->PresetData().AddDebugPreset(name, EditedDebugSettings::Values);
        saves->PresetData().CurrentPresetName = name;
        saves->SavePresetData();
    }
    EditedDebugSettings::Filled = true;
    InGameEvents::Trigger(DebugEventType::NeedsSyncSettings);
}

void DebugWindowHandler::LoadCurrentPreset() {
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!saves) return;
    PresetSaveData& presets = saves->PresetData();
    // A current name without its preset (a damaged store, a name edited by hand) would load the
    // empty record: every screen hidden and a camera without a field of view. "Default" is taken
    // instead, rebuilt from the live game when it is missing too.
    if (!presets.DebugSettingPresets.contains(presets.CurrentPresetName)) {
        Logger::Warning("DEBUG MENU --> No preset named '" + presets.CurrentPresetName + "', using " +
                        std::string(DefaultPresetName));
        if (!presets.DebugSettingPresets.contains(DefaultPresetName)) {
            StoreDefaultPreset();
            // StoreDefaultPreset has already filled the record and synced the views, so going on
            // would only repeat both.
            return;
        }
        presets.CurrentPresetName = std::string(DefaultPresetName);
        // The corrected name is saved too, so the next load finds its preset directly.
        saves->SavePresetData();
    }
    Logger::Info("DEBUG MENU --> Load Stored Settings");
    // The views edit this copy; the stored preset does not change with it.
    EditedDebugSettings::Values = presets.GetDebugPreset(presets.CurrentPresetName);
    EditedDebugSettings::Filled = true;
    InGameEvents::Trigger(DebugEventType::NeedsSyncSettings);
}

void DebugWindowHandler::OnClickTabButton(int tabIndex) {
    // The index is used on the arrays below, so values outside 0 to 3 must stop here.
    if (tabIndex < 0 || tabIndex >= kDebugMenuTabCount) return;
    // Both arrays follow the order of DebugMenuTab, which makes one index fit button, page and
    // enum value.
    const std::array<Image*, kDebugMenuTabCount> buttons{_generalTabButton.Get(), _objectTabButton.Get(), _uiTabButton.Get(),
                                                          _cameraTabButton.Get()};
    const std::array<GroupFader*, kDebugMenuTabCount> pages{_generalView.Get(), _objectView.Get(), _uiView.Get(),
                                                             _cameraView.Get()};
    for (int i = 0; i < kDebugMenuTabCount; ++i) {
        const bool selected = i == tabIndex;
        if (Image* button = buttons[static_cast<std::size_t>(i)]) button->SetColor(selected ? _activeTabColor : _inactiveTabColor);
        if (GroupFader* page = pages[static_cast<std::size_t>(i)]) {
            // Pages are hidden by transparency and are not deactivated here. An unselected page
            // must therefore also give up input and pointer hits, or it would catch clicks meant
            // for the visible one. With tabIndex 2 the UI page gets alpha 1 and the other three
            // get 0.
            page->SetAlpha(selected ? 1.0f : 0.0f);
            page->SetInteractable(selected);
            page->SetBlocksPointerHits(selected);
        }
    }
    _currentTab = static_cast<DebugMenuTab>(tabIndex);
}

void DebugWindowHandler::OnClickCloseButton() {
    if (UIManager* manager = _uiManager.Get()) manager->SetWindowVisible(WindowType::DebugMenu, false, kCloseFadeSeconds, 0.0f);
}

void DebugWindowHandler::OnClickReloadButton() { ReloadMainScene(); }

void DebugWindowHandler::OnTriggerEvent(DebugEventType eventType) {
    switch (eventType) {
    case DebugEventType::PresetCreated:
    case DebugEventType::PresetChanged:
    // After a deletion the current name may no longer have a preset; LoadCurrentPreset then falls
    // back to the default one.
    case DebugEventType::PresetDeleted: LoadCurrentPreset(); break;
    // This window receives the events it triggers itself. They must do nothing here, since loading
    // on NeedsSyncSettings would trigger that event again without end.
    case DebugEventType::NeedsSyncSettings:
    case DebugEventType::PresetOverwrote:
    case DebugEventType::NeedsDefaultValues: break;
    }
}

} // namespace encore
