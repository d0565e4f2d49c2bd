/*
 * Shows or hides parts of the game's screens from a table that ties each switch to a flag in
 * EditedDebugSettings::Values and to the nodes it controls. Every switch handler picks its row by
 * index and passes it to Apply, the one place where flag, nodes and greying are updated together.
 * The master switch has no row: its handler runs Apply over the whole table. Reset and sync only
 * move the switches and leave the rest to the handlers, with the master moved last.
 */
#include "game/devmenu/DebugUIView.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"
#include "game/devmenu/DebugControlBinding.h"
#include "game/devmenu/DebugWindowHandler.h"
#include "game/ui/ButtonBinding.h"

namespace encore {

// One line of the table, with the references already resolved to plain pointers. Rows are built
// afresh for each use and not kept, so the pointers need to last only for the call. The toggle may
// be null, and the code that uses it checks for that.
struct DebugUIView::Row {
    Toggle* toggle;
    // A pointer to a member, so the same row can read or write its flag in a settings record
    // through `settings.*row.flag`.
    bool DebugSettings::*flag;
    // Empty for the switches that only store their flag.
    std::vector<Node*> nodes;
};

namespace {

// Takes addresses so that single references can be listed in place without copying them.
// References that resolve to nothing are dropped, so Apply can use the nodes unchecked.
std::vector<Node*> Nodes(std::initializer_list<const Ref<Node>*> refs) {
    std::vector<Node*> out;
    for (const Ref<Node>* r : refs) {
        if (Node* n = r->Get()) out.push_back(n);
    }
    return out;
}

std::vector<Node*> Nodes(const std::vector<Ref<Node>>& refs) {
    std::vector<Node*> out;
    for (const Ref<Node>& r : refs) {
        if (Node* n = r.Get()) out.push_back(n);
    }
    return out;
}

} // namespace

void DebugUIView::Register(DataRegistry& registry) {
    registry.Component<DebugUIView>("DebugUIView")
        .Field("_allUIToggle", &DebugUIView::_allUIToggle)
        .Field("_settingsToggle", &DebugUIView::_settingsToggle)
        .Field("_coinToggle", &DebugUIView::_coinToggle)
        .Field("_currentLevelToggle", &DebugUIView::_currentLevelToggle)
        .Field("_upgradesToggle", &DebugUIView::_upgradesToggle)
        .Field("_skinShopToggle", &DebugUIView::_skinShopToggle)
        .Field("_navToggle", &DebugUIView::_navToggle)
        .Field("_onboardingToggle", &DebugUIView::_onboardingToggle)
        .Field("_stackPointToggle", &DebugUIView::_stackPointToggle)
        .Field("_praiseToggle", &DebugUIView::_praiseToggle)
        .Field("_coinPickToggle", &DebugUIView::_coinPickToggle)
        .Field("_failUIToggle", &DebugUIView::_failUIToggle)
        .Field("_endUIToggle", &DebugUIView::_endUIToggle)
        .Field("_resetButton", &DebugUIView::_resetButton)
        .Field("_settingsButton", &DebugUIView::_settingsButton)
        .Field("_coinViews", &DebugUIView::_coinViews)
        .Field("_currentLevelText", &DebugUIView::_currentLevelText)
        .Field("_upgradeButtons", &DebugUIView::_upgradeButtons)
        .Field("_skinShopButton", &DebugUIView::_skinShopButton)
        .Field("_controlNavUI", &DebugUIView::_controlNavUI)
        .Field("_onboardingTexts", &DebugUIView::_onboardingTexts)
        .Field("_failWindow", &DebugUIView::_failWindow)
        .Field("_endWindow", &DebugUIView::_endWindow);
}

// The order is a contract with the handlers below, which address rows by number:
// OnCoinToggleChanged uses row 1, OnEndUIToggleChanged row 11. A row inserted in the middle shifts
// all later ones, and their handlers must be renumbered with it.
std::vector<DebugUIView::Row> DebugUIView::Rows() {
    return {
        {_settingsToggle.Get(), &DebugSettings::ShowSettingsButton, Nodes({&_settingsButton})},
        {_coinToggle.Get(), &DebugSettings::ShowCoin, Nodes(_coinViews)},
        {_currentLevelToggle.Get(), &DebugSettings::ShowCurrentLevel, Nodes({&_currentLevelText})},
        {_upgradesToggle.Get(), &DebugSettings::ShowUpgrades, Nodes(_upgradeButtons)},
        {_skinShopToggle.Get(), &DebugSettings::ShowSkinShop, Nodes({&_skinShopButton})},
        {_navToggle.Get(), &DebugSettings::ShowNavigation, Nodes({&_controlNavUI})},
        {_onboardingToggle.Get(), &DebugSettings::ShowOnboarding, Nodes(_onboardingTexts)},
        {_stackPointToggle.Get(), &DebugSettings::ShowStackPoint, {}},
        {_praiseToggle.Get(), &DebugSettings::ShowPraise, {}},
        {_coinPickToggle.Get(), &DebugSettings::ShowCoinPick, {}},
        {_failUIToggle.Get(), &DebugSettings::ShowFailUI, Nodes({&_failWindow})},
        {_endUIToggle.Get(), &DebugSettings::ShowEndUI, Nodes({&_endWindow})},
    };
}

void DebugUIView::OnCreate() {
    InGameEvents::Subscribe(this);
    // Each toggle must be bound to the handler whose index names the row holding that same toggle,
    // otherwise one switch would store another's flag.
    BindValueChanged(_allUIToggle.Get(), *this, &DebugUIView::OnAllUIToggleChanged);
    BindValueChanged(_settingsToggle.Get(), *this, &DebugUIView::OnSettingsToggleChanged);
    BindValueChanged(_coinToggle.Get(), *this, &DebugUIView::OnCoinToggleChanged);
    BindValueChanged(_currentLevelToggle.Get(), *this, &DebugUIView::OnCurrentLevelToggleChanged);
    BindValueChanged(_upgradesToggle.Get(), *this, &DebugUIView::OnUpgradesToggleChanged);
    BindValueChanged(_skinShopToggle.Get(), *this, &DebugUIView::OnSkinShopToggleChanged);
    BindValueChanged(_navToggle.Get(), *this, &DebugUIView::OnNavToggleChanged);
    BindValueChanged(_onboardingToggle.Get(), *this, &DebugUIView::OnOnboardingToggleChanged);
    BindValueChanged(_stackPointToggle.Get(), *this, &DebugUIView::OnStackPointToggleChanged);
    BindValueChanged(_praiseToggle.Get(), *this, &DebugUIView::OnPraiseToggleChanged);
    BindValueChanged(_coinPickToggle.Get(), *this, &DebugUIView::OnCoinPickToggleChanged);
    BindValueChanged(_failUIToggle.Get(), *this, &DebugUIView::OnFailUIToggleChanged);
    BindValueChanged(_endUIToggle.Get(), *this, &DebugUIView::OnEndUIToggleChanged);
    BindButton(_resetButton.Get(), *this, &DebugUIView::OnClickResetButton);
}

void DebugUIView::OnStart() {
    // Skipped while no preset has been stored or loaded in this process, which leaves the screens
    // as the scene set them up.
    ComponentExtensions::ExecWithDelay(*this, kStartSyncDelay, [this] {
        if (EditedDebugSettings::Filled) SyncSettings();
    });
}

void DebugUIView::OnDestroy() { InGameEvents::Dispose(this); }

void DebugUIView::Apply(const Row& row, bool isOn) {
    DebugSettings& settings = EditedDebugSettings::Values;
    // The flag keeps the switch's own state, not the combined one. With the coin switch on and the
    // master off, ShowCoin is stored as true while the coin nodes are hidden, so turning the
    // master on brings them back.
    settings.*row.flag = isOn;
    // The master toggle's present state counts; the stored flag stands in when the view has no
    // such toggle.
    const bool master = _allUIToggle.Get() ? _allUIToggle.Get()->IsOn() : settings.ShowAllUI;
    for (Node* node : row.nodes) node->SetActive(isOn && master);
    if (row.toggle) row.toggle->SetInteractable(master);
}

// The temporary table lives until the end of the full statement, so the row stays valid throughout
// Apply.
void DebugUIView::OnSettingsToggleChanged(bool isOn) { Apply(Rows()[0], isOn); }
void DebugUIView::OnCoinToggleChanged(bool isOn) { Apply(Rows()[1], isOn); }
void DebugUIView::OnCurrentLevelToggleChanged(bool isOn) { Apply(Rows()[2], isOn); }
void DebugUIView::OnUpgradesToggleChanged(bool isOn) { Apply(Rows()[3], isOn); }
void DebugUIView::OnSkinShopToggleChanged(bool isOn) { Apply(Rows()[4], isOn); }
void DebugUIView::OnNavToggleChanged(bool isOn) { Apply(Rows()[5], isOn); }
void DebugUIView::OnOnboardingToggleChanged(bool isOn) { Apply(Rows()[6], isOn); }
void DebugUIView::OnStackPointToggleChanged(bool isOn) { Apply(Rows()[7], isOn); }
void DebugUIView::OnPraiseToggleChanged(bool isOn) { Apply(Rows()[8], isOn); }
void DebugUIView::OnCoinPickToggleChanged(bool isOn) { Apply(Rows()[9], isOn); }
void DebugUIView::OnFailUIToggleChanged(bool isOn) { Apply(Rows()[10], isOn); }
void DebugUIView::OnEndUIToggleChanged(bool isOn) { Apply(Rows()[11], isOn); }

void DebugUIView::OnAllUIToggleChanged(bool isOn) {
    EditedDebugSettings::Values.ShowAllUI = isOn;
    // Each row is applied with the state it already has, so its flag does not change as long as
    // switch and record agree; only visibility and greying follow the master. A row without a
    // toggle takes its state from the record.
    for (const Row& row : Rows()) Apply(row, row.toggle ? row.toggle->IsOn() : EditedDebugSettings::Values.*row.flag);
}

void DebugUIView::OnClickResetButton() {
    for (const Row& row : Rows()) {
        if (row.toggle) row.toggle->SetIsOn(true);
    }
    // If the master was off, the parts stay hidden during the loop and appear together here.
    if (Toggle* master = _allUIToggle.Get()) master->SetIsOn(true);
}

void DebugUIView::SyncSettings() {
    Logger::Info("DEBUG UI VIEW --> Sync Settings");
    const DebugSettings& settings = EditedDebugSettings::Values;
    for (const Row& row : Rows()) {
        // The handler this sets off writes back only its own row's flag, with the value just read,
        // so the flags still to come are not disturbed.
        if (row.toggle) row.toggle->SetIsOn(settings.*row.flag);
    }
    // Must stay last. The master's handler stores the state of every switch in the record; run
    // first, it would see switches not yet synced. For example, a loaded ShowCoin of false would
    // be overwritten with true if the coin switch was still on from before.
    if (Toggle* master = _allUIToggle.Get()) master->SetIsOn(settings.ShowAllUI);
}

void DebugUIView::OnTriggerEvent(DebugEventType eventType) {
    switch (eventType) {
    case DebugEventType::NeedsDefaultValues: {
        DebugSettings& settings = EditedDebugSettings::Values;
        settings.ShowAllUI = true;
        // Flags are written directly, without moving the switches; the screen follows with the
        // NeedsSyncSettings event that StoreDefaultPreset sends afterwards.
        for (const Row& row : Rows()) settings.*row.flag = true;
        break;
    }
    case DebugEventType::NeedsSyncSettings: SyncSettings(); break;
    default: break;
    }
}

} // namespace encore
