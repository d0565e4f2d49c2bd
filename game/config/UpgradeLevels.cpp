/*
 * Maps an upgrade type to its level in the saved record and turns that level into an effect
 * through the upgrade's settings entry. The field lookup is the single mapping, shared by reading
 * and writing.
 */
#include "game/config/UpgradeLevels.h"

#include "game/config/GameSetting.h"
#include "game/config/SaveData.h"
#include "game/config/SaveDataManager.h"

namespace encore {

int* SavedUpgradeLevelField(SaveData& data, UpgradeType type) {
    switch (type) {
    case UpgradeType::DefaultWeight: return &data.CurrentLevelOfDefaultWeight;
    case UpgradeType::HorizontalMoveSpeed: return &data.CurrentLevelOfHorizontalMoveSpeed;
    }
    return nullptr;
}

int SavedUpgradeLevel(const SaveData& data, UpgradeType type) {
    // The cast only allows the lookup to be reused; nothing is written through the pointer.
    const int* level = SavedUpgradeLevelField(const_cast<SaveData&>(data), type);
    return level ? *level : 1;
}

float CurrentUpgradeEffect(UpgradeType type) {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save || !GameSetting::IsLoaded()) return 0.0f;
    return GameSetting::Incrementals().GetInfo(type).EffectAtLevel(SavedUpgradeLevel(save->Data(), type));
}

} // namespace encore
