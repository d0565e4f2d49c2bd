#include "game/config/SaveDataManager.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/Logger.h"

#include <string>
#include <vector>

namespace encore {

namespace {

void ReportFaults(std::string_view key, const std::vector<std::string>& faults) {
    for (const std::string& fault : faults)
        Logger::Warning("SaveDataManager: stored " + std::string(key) + ": " + fault);
}

} // namespace

void SaveDataManager::Register(DataRegistry& registry) { registry.Component<SaveDataManager>("SaveDataManager"); }

KeyValueStore& SaveDataManager::Store() { return Runtime::Get().GetService<KeyValueStore>(); }

void SaveDataManager::OnCreate() {
    SingletonComponent<SaveDataManager>::OnCreate();
    if (IsDestroyed()) return;
    Load();
    LoadPresetData();
}

void SaveDataManager::Load() {
    Logger::Info("SaveDataManager: Load Data");
    const nlohmann::json stored = Store().Load(SaveDataKey, nlohmann::json::object());
    std::vector<std::string> faults;
    _saveData = SaveData::FromJson(stored, &faults);
    ReportFaults(SaveDataKey, faults);
    // The defaults standing in for the bad fields must not cost the good older copy: the faulty
    // record is kept aside and never becomes the backup.
    if (!faults.empty()) Store().KeepAside(SaveDataKey);
    _lastStored = _saveData;
}

void SaveDataManager::Save() {
    Logger::Info("SaveDataManager: Save Data");
    Write();
}

void SaveDataManager::Write() {
    Store().Save(SaveDataKey, _saveData.ToJson());
    // Also after a failed write (already reported by the store): the next pause, quit or reload
    // tries again instead of every frame.
    _lastStored = _saveData;
}

void SaveDataManager::DeleteAll() {
    Logger::Info("SaveDataManager: Delete Data");
    Store().DeleteKey(SaveDataKey);
}

void SaveDataManager::LoadPresetData() {
    Logger::Info("SaveDataManager: Load Preset Data");
    const nlohmann::json stored = Store().Load(PresetSaveDataKey, nlohmann::json::object());
    std::vector<std::string> faults;
    _presetSaveData = PresetSaveData::FromJson(stored, &faults);
    ReportFaults(PresetSaveDataKey, faults);
    if (!faults.empty()) Store().KeepAside(PresetSaveDataKey);
}

void SaveDataManager::SavePresetData() {
    Logger::Info("SaveDataManager: Save Preset Data");
    Store().Save(PresetSaveDataKey, _presetSaveData.ToJson());
}

void SaveDataManager::OnLateUpdate() {
    if (_saveData != _lastStored) {
        Logger::Info("SaveDataManager: Save Data (changed)");
        Write();
    }
}

void SaveDataManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveDataManager::OnApplicationQuit() { Save(); }

} // namespace encore
