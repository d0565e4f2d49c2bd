// The developer presets: named DebugSettings snapshots and the name of the one in use. Stored
// under the key "PresetSaveData" as {"DebugSettingPresets": {name: settings, ...},
// "CurrentPresetName": name}. A preset of the wrong shape is dropped (reported); the others stay.
#pragma once

#include "game/config/DebugSettings.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

struct PresetSaveData {
    /// Presets by name.
    std::map<std::string, DebugSettings, std::less<>> DebugSettingPresets;
    /// The preset in use.
    std::string CurrentPresetName = "Default";

    /// A copy of the preset stored under `presetName`; the empty record (logged) when none is.
    DebugSettings GetDebugPreset(std::string_view presetName) const;
    /// Stores a copy of `settings` under `presetName`, replacing a preset of that name, then logs
    /// "Preset Added. Count->" and the number of presets.
    void AddDebugPreset(const std::string& presetName, const DebugSettings& settings);
    /// Removes the preset of that name; a missing name is ignored.
    void DeleteDebugPreset(std::string_view presetName);

    nlohmann::json ToJson() const;
    static PresetSaveData FromJson(const nlohmann::json& stored, std::vector<std::string>* faults = nullptr);

    friend bool operator==(const PresetSaveData&, const PresetSaveData&) = default;
};

} // namespace encore
