/*
 * Counts cleared levels toward a free guitar skin and then asks for the window that presents it. A
 * landing or stage event adds progress to the saved record; when that fills up, the next locked
 * skin is picked, unlocked and noted in the record, and _offerPending is set. The later
 * NeedsShowResult event starts a routine that waits, clears the flag and shows the reward window.
 * While the flag is set, further clear events are not counted.
 */
#include "game/shop/SkinGiftRule.h"

#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/config/SkinSetting.h"
#include "game/core/InGameEvents.h"
#include "game/shop/SkinRecord.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace encore {

namespace {

bool Owns(const std::vector<int>& unlocked, int index) {
    return std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end();
}

// The next guitar to give: the common ones in the designer's order, then the first locked rare,
// then the first locked epic guitar.
std::optional<std::pair<SkinRarity, int>> NextGiftSkin(SaveData& data, const SkinSetting& skins) {
    const int commonCount = static_cast<int>(skins.BarbellSkinsCommon().size());
    const std::vector<int>& common = UnlockedSkins(data, SkinType::Barbell, SkinRarity::Common);
    for (int index : skins.GiftCommonBarbellSkinPriority()) {
        // Priority entries that lie outside the common list or are already owned are passed over.
        // A common skin missing from the priority list is not given here.
        if (index >= 0 && index < commonCount && !Owns(common, index)) return std::pair{SkinRarity::Common, index};
    }
    for (SkinRarity rarity : {SkinRarity::Rare, SkinRarity::Epic}) {
        const std::vector<int>& unlocked = UnlockedSkins(data, SkinType::Barbell, rarity);
        const int count = static_cast<int>(skins.Skins(SkinType::Barbell, rarity).size());
        for (int index = 0; index < count; ++index) {
            if (!Owns(unlocked, index)) return std::pair{rarity, index};
        }
    }
    return std::nullopt;
}

} // namespace

void SkinGiftRule::Register(DataRegistry& registry) {
    registry.Component<SkinGiftRule>("SkinGiftRule").Field("_offerDelay", &SkinGiftRule::_offerDelay);
}

bool SkinGiftRule::CountClearedLevel(SaveData& data, const SkinSetting& skins) {
    // A negative step reads as 0, so a clear cannot take progress away.
    const int step = std::max(skins.IncreaseProgressAmountWhenLevelClear(), 0);
    // Summed in 64 bits: a damaged record's progress cannot overflow.
    const long long progress = std::clamp<long long>(static_cast<long long>(data.CurrentSkinGiftProgress) + step, 0,
                                                     kProgressPerGift);
    data.CurrentSkinGiftProgress = static_cast<int>(progress);
    if (progress < kProgressPerGift) return false;
    const auto gift = NextGiftSkin(data, skins);
    if (!gift) return false;
    // Anything over a full gift is dropped: 80 plus a step of 40 is clamped to 100, gives the gift
    // and restarts at 0, not 20.
    data.CurrentSkinGiftProgress = 0;
    data.NextBarbellSkinRarityInGiftProgress = gift->first;
    data.NextBarbellSkinIndexInGiftProgress = gift->second;
    UnlockedSkins(data, SkinType::Barbell, gift->first).push_back(gift->second);
    return true;
}

void SkinGiftRule::OnCreate() {
    InGameEvents::Subscribe(this);
    _uiManager = GetNode().GetComponentInParent<UIManager>();
}

void SkinGiftRule::OnDestroy() { InGameEvents::Dispose(this); }

void SkinGiftRule::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::LandedAudienceSeatsGround:
    case GameEventType::ReachStage: {
        // The creative build shows no result window, so no reward window either.
        if (GameSetting::General().IsCreative() || _offerPending) break;
        SaveDataManager* save = SaveDataManager::Instance();
        if (save && CountClearedLevel(save->Data(), GameSetting::Skin())) _offerPending = true;
        break;
    }
    case GameEventType::NeedsShowResult:
        if (_offerPending) StartRoutine(*this, OfferReward());
        break;
    default: break;
    }
}

Routine SkinGiftRule::OfferReward() {
    co_await WaitForSeconds(_offerDelay);
    // Lowered only after the wait, so a clear event heard during the delay is still ignored.
    _offerPending = false;
    // The manager is looked up after the wait because it may be gone by then; the flag is lowered
    // either way.
    if (UIManager* manager = _uiManager.Get()) manager->SetWindowVisible(WindowType::SkinReward, true, 0.3f, 0.0f);
}

} // namespace encore
