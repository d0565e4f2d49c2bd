// Where the saved record keeps the skins of one (skin type, rarity) pair: the unlocked positions
// and the current selection of each type, and the names of types and rarities for log lines.
#pragma once

#include "game/config/SaveData.h"
#include "game/config/SkinRarity.h"
#include "game/config/SkinType.h"

#include <string_view>
#include <vector>

namespace encore {

/// The saved positions of the unlocked skins of (type, rarity).
std::vector<int>& UnlockedSkins(SaveData& data, SkinType type, SkinRarity rarity);
/// The saved rarity of the current skin of a type.
SkinRarity& CurrentSkinRarity(SaveData& data, SkinType type);
/// The saved position of the current skin of a type.
int& CurrentSkinIndex(SaveData& data, SkinType type);

/// "Char" or "Barbell".
std::string_view ToString(SkinType type);
/// "Common", "Rare" or "Epic".
std::string_view ToString(SkinRarity rarity);

} // namespace encore
