/*
 * Picks a skin list or an unlock price by rarity, and describes the settings record to the data
 * registry together with its limits. Both lookups treat common as the fallback, so a rarity value
 * outside the enumeration still gets a valid list or price. The check passed to Validate reports
 * every fault it finds instead of stopping at the first.
 */
#include "game/config/SkinSetting.h"

#include "engine/data/DataRegistry.h"

#include <string>
#include <utility>

namespace encore {

// Returns a reference into this object, so it is valid only as long as the setting is. Rare and
// epic lists may be empty, since the check demands entries only in the common ones; test the size
// before indexing.
const std::vector<SkinInfo>& SkinSetting::Skins(SkinType type, SkinRarity rarity) const {
    const bool character = type == SkinType::Char;
    switch (rarity) {
    case SkinRarity::Rare: return character ? _charSkinsRare : _barbellSkinsRare;
    case SkinRarity::Epic: return character ? _charSkinsEpic : _barbellSkinsEpic;
    case SkinRarity::Common: break;
    }
    // Reached for Common and for a number outside the enumeration, which leaves the switch without
    // a match.
    return character ? _charSkinsCommon : _barbellSkinsCommon;
}

std::int32_t SkinSetting::UnlockCost(SkinRarity rarity) const {
    switch (rarity) {
    case SkinRarity::Rare: return _unlockCostRare;
    case SkinRarity::Epic: return _unlockCostEpic;
    case SkinRarity::Common: break;
    }
    return _unlockCostCommon;
}


void SkinSetting::Register(DataRegistry& registry) {
    registry.Settings<SkinSetting>("SkinSetting")
        .Field("_unlockCostCommon", &SkinSetting::_unlockCostCommon)
        .Field("_unlockCostRare", &SkinSetting::_unlockCostRare)
        .Field("_unlockCostEpic", &SkinSetting::_unlockCostEpic)
        .Field("_charSkinsCommon", &SkinSetting::_charSkinsCommon)
        .Field("_charSkinsRare", &SkinSetting::_charSkinsRare)
        .Field("_charSkinsEpic", &SkinSetting::_charSkinsEpic)
        .Field("_barbellSkinsCommon", &SkinSetting::_barbellSkinsCommon)
        .Field("_barbellSkinsRare", &SkinSetting::_barbellSkinsRare)
        .Field("_barbellSkinsEpic", &SkinSetting::_barbellSkinsEpic)
        .Field("_increaseProgressAmountWhenLevelClear", &SkinSetting::_increaseProgressAmountWhenLevelClear)
        .Field("_rewardAmount", &SkinSetting::_rewardAmount)
        .Field("_giftCommonBarbellSkinPriority", &SkinSetting::_giftCommonBarbellSkinPriority)
        .Validate([](const SkinSetting& s, Validation& v) {
            // A price is taken from the saved coins: a negative one would pay the player.
            const std::pair<const char*, std::int32_t> costs[] = {
                {"_unlockCostCommon", s._unlockCostCommon},
                {"_unlockCostRare", s._unlockCostRare},
                {"_unlockCostEpic", s._unlockCostEpic},
            };
            for (const auto& [name, cost] : costs) {
                if (cost < 0) v.Error(name, "expected a price of at least 0, got " + std::to_string(cost));
            }
            // A new saved record owns and wears common skin 0 of both kinds.
            if (s._charSkinsCommon.empty()) v.Error("_charSkinsCommon", "expected at least one skin, got an empty list");
            if (s._barbellSkinsCommon.empty()) v.Error("_barbellSkinsCommon", "expected at least one skin, got an empty list");
            // Signed and wider than a position, so the comparison below neither wraps a negative
            // position nor truncates the size.
            const auto count = static_cast<std::int64_t>(s._barbellSkinsCommon.size());
            // With no common guitars there is no valid range to quote, and the empty list is
            // already reported above, so the positions are skipped.
            for (std::size_t i = 0; count > 0 && i < s._giftCommonBarbellSkinPriority.size(); ++i) {
                const std::int32_t position = s._giftCommonBarbellSkinPriority[i];
                // With 5 common guitars, positions 0 to 4 pass and 5 is reported under its own
                // index in the priority list.
                if (position < 0 || position >= count) {
                    v.Error("_giftCommonBarbellSkinPriority[" + std::to_string(i) + "]",
                            "expected a position in _barbellSkinsCommon (0 to " + std::to_string(count - 1) + "), got " +
                                std::to_string(position));
                }
            }
        });
}

} // namespace encore
