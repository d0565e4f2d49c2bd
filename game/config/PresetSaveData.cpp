/*
 * Keeps named presets in a sorted map and converts the whole set to and from JSON, leaving the
 * fields of each preset to DebugSettings. Loading keeps whatever has the right shape and notes the
 * rest in the optional fault list, whose absence changes nothing in the result.
 */
#include "game/config/PresetSaveData.h"

#include "game/config/SaveDataFields.h"
#include "game/core/Logger.h"

#include <nlohmann/json.hpp>

namespace encore {

DebugSettings PresetSaveData::GetDebugPreset(std::string_view presetName) const {
    auto it = DebugSettingPresets.find(presetName);
    if (it != DebugSettingPresets.end()) return it->second;
    Logger::Warning("PresetSaveData: no preset named \"" + std::string(presetName) + "\"; using the empty one");
    return DebugSettings{};
}

void PresetSaveData::AddDebugPreset(const std::string& presetName, const DebugSettings& settings) {
    // Replacing an existing name leaves the logged count unchanged.
    DebugSettingPresets[presetName] = settings;
    Logger::Info("Preset Added. Count->" + std::to_string(DebugSettingPresets.size()));
}

void PresetSaveData::DeleteDebugPreset(std::string_view presetName) {
    // The map's transparent comparator lets find take the string_view directly, without building a
    // string.
    auto it = DebugSettingPresets.find(presetName);
    if (it != DebugSettingPresets.end()) DebugSettingPresets.erase(it);
}

nlohmann::json PresetSaveData::ToJson() const {
    nlohmann::json presets = nlohmann::json::object();
    for (const auto& [name, settings] : DebugSettingPresets) presets[name] = settings.ToJson();
    return nlohmann::json{{"DebugSettingPresets", std::move(presets)}, {"CurrentPresetName", CurrentPresetName}};
}

PresetSaveData PresetSaveData::FromJson(const nlohmann::json& stored, std::vector<std::string>* faults) {
    PresetSaveData data;
    if (!stored.is_object()) {
        if (faults) faults->push_back(std::string("expected an object of fields, found ") + stored.type_name());
        return data;
    }
    // The name is not checked against the presets; if none matches, GetDebugPreset answers with
    // the empty record. Without this key "Default" stays.
    if (auto it = stored.find("CurrentPresetName"); it != stored.end())
        savefields::Read(*it, "CurrentPresetName", data.CurrentPresetName, faults);
    if (auto it = stored.find("DebugSettingPresets"); it != stored.end()) {
        if (!it->is_object()) {
            if (faults) faults->push_back(std::string("\"DebugSettingPresets\": expected an object of presets, found ") +
                                          it->type_name());
        } else {
            for (const auto& [name, settings] : it->items()) {
                const std::string path = "DebugSettingPresets." + name;
                // Tested here because DebugSettings::FromJson would turn a non-object into an
                // empty record, which would then be stored as a real preset. For {"Day": {},
                // "Night": 5}, Day is kept with empty fields and Night is dropped.
                if (!settings.is_object()) {
                    if (faults) faults->push_back(path + ": expected an object of fields; preset dropped");
                    continue;
                }
                data.DebugSettingPresets.emplace(name, DebugSettings::FromJson(settings, path, faults));
            }
        }
    }
    return data;
}

} // namespace encore
