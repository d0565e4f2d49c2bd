// Where the saved record keeps each upgrade's level, and what the bought levels amount to: the
// one place the shop's buttons and the character's movement both read.
#pragma once

#include "game/config/UpgradeType.h"

namespace encore {

struct SaveData;

/// The saved level field of an upgrade; nullptr for a type value outside the enumeration.
int* SavedUpgradeLevelField(SaveData& data, UpgradeType type);
/// The saved level of an upgrade; 1 for a type value outside the enumeration.
int SavedUpgradeLevel(const SaveData& data, UpgradeType type);
/// What the saved level of `type` adds (IncrementalsSetting's effect steps up to that level):
/// popularity points for DefaultWeight, a fraction of the steering speed for
/// HorizontalMoveSpeed. 0 without a save manager or loaded settings.
float CurrentUpgradeEffect(UpgradeType type);

} // namespace encore
