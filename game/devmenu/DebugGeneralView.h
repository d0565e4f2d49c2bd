// The general page of the developer menu: named presets (create, overwrite, delete, choose),
// the language, the saved coin count, a common guitar skin unlock and a full data reset.
// It contributes no live values; a sync refreshes its lists.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/DebugEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string>
#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class Dropdown;
class TextInput;
class TextLabel;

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
    /// Shows a short coloured message with a quick pulse.
    void ShowPresetOperationMessage(std::string_view text);

    void OnTriggerEvent(DebugEventType eventType) override;

    std::string_view TypeName() const override { return "DebugGeneralView"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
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
};

} // namespace encore
