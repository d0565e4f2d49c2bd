/*
 * Runs the preset, language, coin, unlock and reset controls of a developer page and prints frame
 * timings. Creating or overwriting a preset copies EditedDebugSettings::Values into the preset
 * record held by SaveDataManager; every preset action saves that record before raising its debug
 * event, so listeners see a finished change. A NeedsSyncSettings event, or the delayed check at
 * start when edited values exist, refills the preset and language lists without firing their
 * handlers. Frame timings take a separate path, polled in OnUpdate and formatted into a buffer the
 * view owns.
 */
#include "game/devmenu/DebugGeneralView.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameMeter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "game/config/EditedDebugSettings.h"
#include "game/config/GameSetting.h"
#include "game/config/LanguageChoice.h"
#include "game/config/SaveDataManager.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/Logger.h"
#include "game/device/IosVibrationManager.h"
#include "game/devmenu/DebugControlBinding.h"
#include "game/devmenu/DebugWindowHandler.h"
#include "game/devmenu/PresetNameRule.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/StoredCoinArea.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <numeric>
#include <vector>

namespace encore {

namespace {

// The colour is part of the text as rich text tags, so the label needs no colour change of its own
// between a refusal and a success.
constexpr std::string_view kEmpty = "<color=red>Empty</color>";
constexpr std::string_view kInvalid = "<color=red>Invalid name</color>";
constexpr std::string_view kAlreadyExists = "<color=red>Already exists</color>";
constexpr std::string_view kNotEditable = "<color=red>Default is not editable</color>";
constexpr std::string_view kCreated = "<color=green>Created!</color>";
constexpr std::string_view kSaved = "<color=green>Saved!</color>";
constexpr std::string_view kDeleted = "<color=green>Deleted!</color>";
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.07f;

// An exact, case-sensitive comparison; ChangeCurrentPreset uses it to keep the default preset from
// being overwritten or deleted.
bool IsDefault(std::string_view name) { return name == DebugWindowHandler::DefaultPresetName; }

// The whole text as a non-negative 32-bit number: digits only (a leading '-' reads as negative).
bool ReadCoinCount(const std::string& text, int& out) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Three refusals: no number or one too large (empty text, "3000000000"), characters left over
    // ("12a" stops at the 'a', short of the end), and a value below zero ("-5"). On refusal `out`
    // is not touched.
    if (ec != std::errc() || ptr != end || value < 0) return false;
    out = value;
    return true;
}

} // namespace

void DebugGeneralView::Register(DataRegistry& registry) {
    registry.Component<DebugGeneralView>("DebugGeneralView")
        .Field("_presetNameInput", &DebugGeneralView::_presetNameInput)
        .Field("_presetDropdown", &DebugGeneralView::_presetDropdown)
        .Field("_presetOperationMessage", &DebugGeneralView::_presetOperationMessage)
        .Field("_langDropdown", &DebugGeneralView::_langDropdown)
        .Field("_levelDropdown", &DebugGeneralView::_levelDropdown)
        .Field("_coinValueInput", &DebugGeneralView::_coinValueInput)
        .Field("_createPresetButton", &DebugGeneralView::_createPresetButton)
        .Field("_overwritePresetButton", &DebugGeneralView::_overwritePresetButton)
        .Field("_deletePresetButton", &DebugGeneralView::_deletePresetButton)
        .Field("_unlockAllSkinButton", &DebugGeneralView::_unlockAllSkinButton)
        .Field("_cohortMenuButton", &DebugGeneralView::_cohortMenuButton)
        .Field("_resetAllDataButton", &DebugGeneralView::_resetAllDataButton)
        .Field("_frameStatsLabel", &DebugGeneralView::_frameStatsLabel);
}

// Subscribes to debug events and binds the controls. Everything it reads comes from the registered
// fields, so they must be filled before it runs.
void DebugGeneralView::OnCreate() {
    InGameEvents::Subscribe(this);
    BindButton(_createPresetButton.Get(), *this, &DebugGeneralView::OnClickCreatePresetButton);
    BindButton(_overwritePresetButton.Get(), *this, &DebugGeneralView::OnClickOverwritePresetButton);
    BindButton(_deletePresetButton.Get(), *this, &DebugGeneralView::OnClickDeletePresetButton);
    BindButton(_unlockAllSkinButton.Get(), *this, &DebugGeneralView::OnClickUnlockAllSkinButton);
    BindButton(_cohortMenuButton.Get(), *this, &DebugGeneralView::OnClickCohortMenuButton);
    BindButton(_resetAllDataButton.Get(), *this, &DebugGeneralView::OnClickResetAllDataButton);
    BindValueChanged(_presetDropdown.Get(), *this, &DebugGeneralView::OnPresetDropdownValueChanged);
    BindValueChanged(_langDropdown.Get(), *this, &DebugGeneralView::OnLangDropdownValueChanged);
    BindValueChanged(_levelDropdown.Get(), *this, &DebugGeneralView::OnLevelDropdownValueChanged);
    // The end-edit signal carries two arguments, which the one-value BindValueChanged cannot take,
    // so the same guard is written out here: the callback holds a reference to the view and does
    // nothing once the view is gone.
    Ref<DebugGeneralView> self(this);
    if (TextInput* coins = _coinValueInput.Get()) {
        coins->OnEndEdit().Add([self](const std::string& text, bool cancelled) {
            if (DebugGeneralView* v = self.Get()) v->OnCoinValueEndEdit(text, cancelled);
        });
    }
}

void DebugGeneralView::OnStart() {
    // The check for edited values is made when the delay ends, not when it starts, so values
    // filled in during those 0.2 seconds still count.
    ComponentExtensions::ExecWithDelay(*this, kStartSyncDelay, [this] {
        if (EditedDebugSettings::Filled) SyncSettings();
    });
}

void DebugGeneralView::OnUpdate() {
    TextLabel* label = _frameStatsLabel.Get();
    if (!label) return;
    // Asked for here, the meter starts measuring with the menu's first frame.
    const FrameMeter& meter = Runtime::Get().GetService<FrameMeter>();
    // Compares the count of readings rather than their values, so a reading is formatted once and
    // the frames between two readings cost only this test. The count shown starts at 0, so nothing
    // is written before the first reading.
    if (meter.Readings() == _shownReadings) return;
    _shownReadings = meter.Readings();
    // The renderer is looked up as optional; -1 stands for its absence and selects the text
    // without draw calls. Zero is a real count and is shown as "0 draws".
    const Renderer* renderer = Runtime::Get().FindService<Renderer>();
    const std::string_view text = FormatFrameStats(meter.Last(), renderer ? renderer->Stats().drawCalls : -1);
    if (label->Text() != text) label->AssignText(text);
}

// The returned view points into _frameStatsText, so it is valid only until the next call and while
// this object lives; a caller that keeps the text must copy it.
std::string_view DebugGeneralView::FormatFrameStats(const FrameReading& reading, int drawCalls) {
    const int n = drawCalls >= 0 ? std::snprintf(_frameStatsText, sizeof _frameStatsText, "%.1f fps   %.2f ms mean   %.2f ms worst   %d draws",
                                                 reading.framesPerSecond, reading.meanMs, reading.worstMs, drawCalls)
                                 : std::snprintf(_frameStatsText, sizeof _frameStatsText, "%.1f fps   %.2f ms mean   %.2f ms worst",
                                                 reading.framesPerSecond, reading.meanMs, reading.worstMs);
    // snprintf returns the length the full text would need, even when it was cut. With a 96-byte
    // buffer a result of 120 is limited to 95, the characters that fit before the terminator, and
    // a negative error result becomes an empty view.
    return std::string_view(_frameStatsText, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof _frameStatsText) - 1)));
}

void DebugGeneralView::OnDestroy() { InGameEvents::Dispose(this); }

void DebugGeneralView::OnTriggerEvent(DebugEventType eventType) {
    if (eventType == DebugEventType::NeedsSyncSettings) SyncSettings();
}

// Refreshes the lists only; no edited value is changed here.
void DebugGeneralView::SyncSettings() {
    Logger::Info("DEBUG GENERAL VIEW --> Sync Settings");
    // The preset list is rebuilt a frame later, so it shows the presets as they stand after the
    // other work of this frame.
    ComponentExtensions::ExecNextFrame(*this, [this] { RefreshPresetDropdownOptions(); });
    if (Dropdown* languages = _langDropdown.Get()) {
        Localization& localization = Runtime::Get().GetService<Localization>();
        const std::vector<std::string>& names = localization.Languages();
        languages->SetOptions(names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Selected without notifying, because the change handler would otherwise store the
            // current language as a choice the player made. If no name matches, the selection is
            // not set here.
            if (names[i] == localization.CurrentLanguage()) languages->SetValueWithoutNotify(static_cast<int>(i));
        }
    }
}

// Rebuilds the list from the stored presets and selects the current one silently; a notification
// would run OnPresetDropdownValueChanged, which saves and raises PresetChanged.
void DebugGeneralView::RefreshPresetDropdownOptions() {
    Dropdown* dropdown = _presetDropdown.Get();
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!dropdown || !saves) return;
    const PresetSaveData& presets = saves->PresetData();
    std::vector<std::string> names;
    int current = 0;
    for (const auto& [name, settings] : presets.DebugSettingPresets) {
        // The size before the push is the index this name is about to get: with two names already
        // listed, a match here gives 2. If the current name is not among the presets, the first
        // entry is selected.
        if (name == presets.CurrentPresetName) current = static_cast<int>(names.size());
        names.push_back(name);
    }
    dropdown->SetOptions(std::move(names));
    dropdown->SetValueWithoutNotify(current);
}

void DebugGeneralView::ShowPresetOperationMessage(std::string_view text) {
    TextLabel* label = _presetOperationMessage.Get();
    if (!label) return;
    label->SetText(std::string(text));
    Node& node = label->GetNode();
    // Rewinds a pulse still running before a new one starts; otherwise quick clicks would begin
    // the next pulse from an already enlarged scale, and the label would come to rest too large.
    TweenManager::Get().RewindAll(node);
    // Two yoyo loops make one pulse, up to 1.3 and back to the starting scale. A single loop would
    // leave the label enlarged.
    TweenScale(node, kPulseScale, kPulseSeconds).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
}

// Saves the edited settings under the typed name and makes that preset current. A refusal returns
// before anything is changed and leaves the typed name in the field to be corrected.
void DebugGeneralView::OnClickCreatePresetButton() {
    SaveDataManager* saves = SaveDataManager::Instance();
    TextInput* input = _presetNameInput.Get();
    if (!saves || !input) return;
    const std::string name = input->Text();
    std::string why;
    switch (PresetNameRule::Check(name, &why)) {
    case PresetNameVerdict::Empty: ShowPresetOperationMessage(kEmpty); return;
    case PresetNameVerdict::Invalid:
        Logger::Warning("DEBUG GENERAL VIEW --> Preset name refused: " + why);
        ShowPresetOperationMessage(kInvalid);
        return;
    case PresetNameVerdict::Valid: break;
    }
    PresetSaveData& presets = saves->PresetData();
    // Overwriting passes an existing name to the same AddDebugPreset call, so a duplicate has to
    // be stopped here, before the add.
    if (presets.DebugSettingPresets.contains(name)) {
        ShowPresetOperationMessage(kAlreadyExists);
        return;
    }
    presets.AddDebugPreset(name, EditedDebugSettings::Values);
    // Set before saving, so the new preset and its selection reach the store in one write.
    presets.CurrentPresetName = name;
    saves->SavePresetData();
    input->SetText(std::string());
    ShowPresetOperationMessage(kCreated);
    InGameEvents::Trigger(DebugEventType::PresetCreated);
    IosVibrationManager::Impact(ImpactFeedback::Medium);
}

// Shared steps of overwriting and deleting. `change` is a plain function pointer, so the lambdas
// passed in cannot capture and must work from the presets they are given.
void DebugGeneralView::ChangeCurrentPreset(void (*change)(PresetSaveData&), std::string_view done,
                                           DebugEventType event) {
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!saves) return;
    PresetSaveData& presets = saves->PresetData();
    // Checked before `change` runs, so a refusal saves nothing and raises no event.
    if (IsDefault(presets.CurrentPresetName)) {
        ShowPresetOperationMessage(kNotEditable);
        return;
    }
    change(presets);
    saves->SavePresetData();
    ShowPresetOperationMessage(done);
    InGameEvents::Trigger(event);
    IosVibrationManager::Impact(ImpactFeedback::Medium);
}

void DebugGeneralView::OnClickOverwritePresetButton() {
    ChangeCurrentPreset(
        [](PresetSaveData& presets) { presets.AddDebugPreset(presets.CurrentPresetName, EditedDebugSettings::Values); },
        kSaved, DebugEventType::PresetOverwrote);
}

void DebugGeneralView::OnClickDeletePresetButton() {
    ChangeCurrentPreset(
        [](PresetSaveData& presets) {
            // The current name is the key of the preset to remove, so the deletion comes first.
            // With the two lines swapped, the default preset would be the one deleted.
            presets.DeleteDebugPreset(presets.CurrentPresetName);
            presets.CurrentPresetName = std::string(DebugWindowHandler::DefaultPresetName);
        },
        kDeleted, DebugEventType::PresetDeleted);
}

void DebugGeneralView::OnPresetDropdownValueChanged(int index) {
    Dropdown* dropdown = _presetDropdown.Get();
    SaveDataManager* saves = SaveDataManager::Instance();
    // The index is checked against the options shown now, and it also protects the lookup below
    // from a negative or outdated index.
    if (!dropdown || !saves || index < 0 || index >= static_cast<int>(dropdown->Options().size())) return;
    const std::string& name = dropdown->Options()[static_cast<std::size_t>(index)];
    PresetSaveData& presets = saves->PresetData();
    // The options are a copy made at the last refresh, so an entry may name a preset that has
    // since been removed. Such a choice is ignored and the current preset stays.
    if (!presets.DebugSettingPresets.contains(name)) return;
    presets.CurrentPresetName = name;
    saves->SavePresetData();
    InGameEvents::Trigger(DebugEventType::PresetChanged);
}

void DebugGeneralView::OnLangDropdownValueChanged(int index) {
    Dropdown* dropdown = _langDropdown.Get();
    if (!dropdown || index < 0 || index >= static_cast<int>(dropdown->Options().size())) return;
    // Kept as the player's choice, like the settings window's.
    ChooseLanguage(dropdown->Options()[static_cast<std::size_t>(index)]);
}

void DebugGeneralView::OnCoinValueEndEdit(const std::string& text, bool cancelled) {
    // A cancelled edit is not a confirmed entry, so the count stays even if the text is a valid
    // number.
    if (cancelled) return;
    SaveDataManager* saves = SaveDataManager::Instance();
    int coins = 0;
    if (!saves || !ReadCoinCount(text, coins)) return;
    saves->Data().StoredCoin = coins;
    // The coin counters need not be below this page, so the search climbs to the topmost node and
    // covers the whole tree from there. Each counter found is refreshed to follow the new count.
    Node* root = &GetNode();
    while (root->Parent()) root = root->Parent();
    std::vector<StoredCoinArea*> counters;
    root->GetComponentsInChildren<StoredCoinArea>(counters, true);
    for (StoredCoinArea* counter : counters) counter->Refresh();
    // Cleared only after a number was accepted; rejected text returns earlier and stays in the
    // field.
    if (TextInput* input = _coinValueInput.Get()) input->SetText(std::string());
}

void DebugGeneralView::OnClickUnlockAllSkinButton() {
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!saves) return;
    // Unlocked skins are stored as indexes into the common skin list, so unlocking all means
    // listing every index: with four skins the result is 0, 1, 2, 3. It replaces the previous
    // list, which avoids duplicates.
    std::vector<int> all(GameSetting::Skin().BarbellSkinsCommon().size());
    std::iota(all.begin(), all.end(), 0);
    saves->Data().UnlockedCommonBarbellSkins = std::move(all);
    IosVibrationManager::Impact(ImpactFeedback::Medium);
}

// Returns the game to a state without saved data. The order matters: records and memory are
// cleared first, and the scene is reloaded last so that it starts from the cleared state.
void DebugGeneralView::OnClickResetAllDataButton() {
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!saves) return;
    saves->DeleteAll();
    saves->Load();
    // The game keeps two records in the engine's store; with the player record gone, the presets
    // go too, which leaves the store empty. The presets held in memory and the tuning being
    // applied go with them: nothing deleted comes back or is written again, and the next run
    // plays the shipped values.
    Runtime::Get().GetService<KeyValueStore>().DeleteKey(SaveDataManager::PresetSaveDataKey);
    saves->PresetData() = PresetSaveData{};
    EditedDebugSettings::Values = DebugSettings{};
    // The edited settings are static and outlive the scene. Were this still true, the views of the
    // reloaded scene would sync from them as if someone had edited them.
    EditedDebugSettings::Filled = false;
    ReloadMainScene();
}

} // namespace encore
