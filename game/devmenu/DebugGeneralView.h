// The general page of the developer menu: named presets, the language, the saved coin count, a
// guitar skin unlock, a full data reset, and the frame meter's last second (fps, mean and worst
// frame, draw calls). It contributes no live values; a sync refreshes its lists.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DebugEventType.h"
#include "game/core/IEventSubscribable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace encore {

class Button;
class DataRegistry;
struct FrameReading;
class Dropdown;
class TextInput;
class TextLabel;
struct PresetSaveData;

class DebugGeneralView final : public Component, public IEventSubscribable<DebugEventType> {
public:
    /// Seconds after the first frame before a view of a fresh scene applies the edited values.
    static constexpr float kStartSyncDelay = 0.2f;

    void OnClickCreatePresetButton();
    void OnClickOverwritePresetButton();
    void OnClickDeletePresetButton();
    /// The drop-down's chosen entry becomes the current preset (when it names one).
    void OnPresetDropdownValueChanged(int index);
    /// The chosen entry becomes the current language; the scene is not reloaded.
    void OnLangDropdownValueChanged(int index);
    void OnLevelDropdownValueChanged(int) {}
    /// A whole, non-negative 32-bit number becomes the saved coin count; anything else is left
    /// in the field and changes nothing.
    void OnCoinValueEndEdit(const std::string& text, bool cancelled);
    void OnClickUnlockAllSkinButton();
    void OnClickCohortMenuButton() {}
    void OnClickResetAllDataButton();

    void SyncSettings();
    void RefreshPresetDropdownOptions();
    /// The readout's text for a reading and the last frame's draw calls (negative: no renderer).
    /// Written into the view's own buffer: no allocation.
    std::string_view FormatFrameStats(const FrameReading& reading, int drawCalls);

    /// Shows a short coloured message with a quick pulse.
    void ShowPresetOperationMessage(std::string_view text);
    /// Applies `change` to the presets when the current one is not a default one (which is not
    /// editable), then saves them, shows `done`, raises `event` and taps the phone.
    void ChangeCurrentPreset(void (*change)(PresetSaveData&), std::string_view done, DebugEventType event);

    void OnTriggerEvent(DebugEventType eventType) override;

    std::string_view TypeName() const override { return "DebugGeneralView"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    /// Puts each new reading of the frame meter on the readout.
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Ref<TextInput> _presetNameInput;
    Ref<Dropdown> _presetDropdown;
    Ref<TextLabel> _presetOperationMessage;
    Ref<Dropdown> _langDropdown;
    Ref<Dropdown> _levelDropdown;
    Ref<TextInput> _coinValueInput;
    Ref<Button> _createPresetButton;
    Ref<Button> _overwritePresetButton;
    Ref<Button> _deletePresetButton;
    Ref<Button> _unlockAllSkinButton;
    Ref<Button> _cohortMenuButton;
    Ref<Button> _resetAllDataButton;
    Ref<TextLabel> _frameStatsLabel;
    std::uint64_t _shownReadings = 0; ///< the frame meter's readings count the readout shows
    char _frameStatsText[96] = {};
};

} // namespace encore
