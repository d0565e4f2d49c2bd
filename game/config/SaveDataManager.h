// Owner of the player record (SaveData) and the developer presets (PresetSaveData): one per
// process, created in the launch scene, surviving every scene load. It reads and writes them
// through the engine's KeyValueStore under "SaveData" and "PresetSaveData".
//
// When it writes the record:
//  - on creation it loads both records (the stored presets too, so they survive restarts);
//  - when the application goes to the background, and when it quits;
//  - when the game asks (Save(), before every reload of the main scene);
//  - and at the end of every frame in which the record in memory differs from the one last
//    loaded or written (coins, unlocks, upgrade levels, clear count, any field), so a crash
//    cannot take a purchase or a payout with it. The check compares in place: nothing is
//    allocated in frames without a change.
#pragma once

#include "game/config/PresetSaveData.h"
#include "game/config/SaveData.h"
#include "game/core/SingletonComponent.h"

#include <string_view>

namespace encore {

class DataRegistry;
class KeyValueStore;

class SaveDataManager : public SingletonComponent<SaveDataManager> {
public:
    static constexpr std::string_view SaveDataKey = "SaveData";
    static constexpr std::string_view PresetSaveDataKey = "PresetSaveData";

    SaveDataManager() = default;

    /// The player record (never empty: defaults until loaded).
    SaveData& Data() { return _saveData; }
    /// The developer presets (empty, current name "Default", until loaded).
    PresetSaveData& PresetData() { return _presetSaveData; }

    /// Replaces Data with the stored record, or with a default one when none is stored.
    void Load();
    /// Stores Data under "SaveData".
    void Save();
    /// Deletes the stored record; Data stays as it is (the next Save writes it back).
    void DeleteAll();
    /// The same pair for the presets under "PresetSaveData".
    void LoadPresetData();
    void SavePresetData();

    std::string_view TypeName() const override { return "SaveDataManager"; }
    /// Registers the component type (no fields) with the data registry.
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    KeyValueStore& Store();
    void Write();

    SaveData _saveData;
    PresetSaveData _presetSaveData;
    /// The record as last loaded or written; a difference at the end of a frame writes.
    SaveData _lastStored;
};

} // namespace encore
