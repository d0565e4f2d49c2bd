/*
 * Maps a skin type and rarity to the fields of the saved record that hold them. The accessors
 * return references into `data`, so a write through them changes the record itself, and the
 * reference must not outlive it. A type other than Char is treated as the barbell.
 */
#include "game/shop/SkinRecord.h"

namespace encore {

std::vector<int>& UnlockedSkins(SaveData& data, SkinType type, SkinRarity rarity) {
    if (type == SkinType::Char) {
        switch (rarity) {
        case SkinRarity::Common: return data.UnlockedCommonCharSkins;
        case SkinRarity::Rare: return data.UnlockedRareCharSkins;
        case SkinRarity::Epic: return data.UnlockedEpicCharSkins;
        }
        // Reached only by a rarity value outside the three cases above, which then reads as
        // Common.
        return data.UnlockedCommonCharSkins;
    }
    switch (rarity) {
    case SkinRarity::Common: return data.UnlockedCommonBarbellSkins;
    case SkinRarity::Rare: return data.UnlockedRareBarbellSkins;
    case SkinRarity::Epic: return data.UnlockedEpicBarbellSkins;
    }
    return data.UnlockedCommonBarbellSkins;
}

SkinRarity& CurrentSkinRarity(SaveData& data, SkinType type) {
    return type == SkinType::Char ? data.CurrentCharSkinRarity : data.CurrentBarbellSkinRarity;
}

int& CurrentSkinIndex(SaveData& data, SkinType type) {
    return type == SkinType::Char ? data.CurrentCharSkinIndex : data.CurrentBarbellSkinIndex;
}

std::string_view ToString(SkinType type) { return type == SkinType::Char ? "Char" : "Barbell"; }

std::string_view ToString(SkinRarity rarity) {
    switch (rarity) {
    case SkinRarity::Common: return "Common";
    case SkinRarity::Rare: return "Rare";
    case SkinRarity::Epic: return "Epic";
    }
    return {};
}

} // namespace encore
