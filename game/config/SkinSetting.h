// Character and guitar skins by rarity and their unlock prices, from the "SkinSetting" asset. A
// skin is identified by (skin type, rarity, position in its list).
#pragma once

#include "game/config/SkinInfo.h"
#include "game/config/SkinRarity.h"
#include "game/config/SkinType.h"

#include <cstdint>
#include <vector>

namespace encore {

class DataRegistry;

class SkinSetting {
public:
    /// Price in coins of unlocking one random common skin.
    std::int32_t UnlockCostCommon() const { return _unlockCostCommon; }
    /// Price in coins of unlocking one random rare skin.
    std::int32_t UnlockCostRare() const { return _unlockCostRare; }
    /// Price in coins of unlocking one random epic skin.
    std::int32_t UnlockCostEpic() const { return _unlockCostEpic; }
    /// Character skins by rarity; the common list is never empty (skin 0 is owned from the start).
    const std::vector<SkinInfo>& CharSkinsCommon() const { return _charSkinsCommon; }
    const std::vector<SkinInfo>& CharSkinsRare() const { return _charSkinsRare; }
    const std::vector<SkinInfo>& CharSkinsEpic() const { return _charSkinsEpic; }
    /// Guitar skins by rarity; the common list is never empty (skin 0 is owned from the start).
    const std::vector<SkinInfo>& BarbellSkinsCommon() const { return _barbellSkinsCommon; }
    const std::vector<SkinInfo>& BarbellSkinsRare() const { return _barbellSkinsRare; }
    const std::vector<SkinInfo>& BarbellSkinsEpic() const { return _barbellSkinsEpic; }
    /// Gift progress a cleared level adds, percent of one skin gift.
    std::int32_t IncreaseProgressAmountWhenLevelClear() const { return _increaseProgressAmountWhenLevelClear; }
    /// Stored with the asset, not read: a gift is one skin.
    std::int32_t RewardAmount() const { return _rewardAmount; }
    /// Positions in BarbellSkinsCommon, in the order the common guitars are given as gifts.
    const std::vector<std::int32_t>& GiftCommonBarbellSkinPriority() const { return _giftCommonBarbellSkinPriority; }

    /// The skin list of one type and rarity.
    const std::vector<SkinInfo>& Skins(SkinType type, SkinRarity rarity) const;
    /// The unlock price of one rarity, coins.
    std::int32_t UnlockCost(SkinRarity rarity) const;

    /// Registers the stored fields and the limits check with the data registry.
    static void Register(DataRegistry& registry);

private:
    std::int32_t _unlockCostCommon = 0;
    std::int32_t _unlockCostRare = 0;
    std::int32_t _unlockCostEpic = 0;
    std::vector<SkinInfo> _charSkinsCommon;
    std::vector<SkinInfo> _charSkinsRare;
    std::vector<SkinInfo> _charSkinsEpic;
    std::vector<SkinInfo> _barbellSkinsCommon;
    std::vector<SkinInfo> _barbellSkinsRare;
    std::vector<SkinInfo> _barbellSkinsEpic;
    std::int32_t _increaseProgressAmountWhenLevelClear = 0;
    std::int32_t _rewardAmount = 0;
    std::vector<std::int32_t> _giftCommonBarbellSkinPriority;
};

} // namespace encore
