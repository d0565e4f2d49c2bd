// The rule that earns skin gifts: every cleared level moves the saved gift progress on by the skin
// settings' IncreaseProgressAmountWhenLevelClear (percent); each full hundred gives the next gift
// skin for free (the common guitars in GiftCommonBarbellSkinPriority order, then the first locked
// rare guitar, then the first locked epic one). The gift is unlocked and named in the record's
// next-gift fields, and the skin reward window is offered over the result window.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;
class SkinSetting;
class UIManager;
struct SaveData;

class SkinGiftRule final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Gift progress of one full gift, percent.
    static constexpr int kProgressPerGift = 100;

    /// Counts one cleared level into `data`; true when it completed a gift, which is then unlocked
    /// and named in the next-gift fields. With every guitar owned the progress waits at one full
    /// gift and nothing is given.
    static bool CountClearedLevel(SaveData& data, const SkinSetting& skins);

    /// True from a level clear that earned a gift until the reward window is asked for.
    bool OfferPending() const { return _offerPending; }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "SkinGiftRule"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine OfferReward();

    /// Seconds after NeedsShowResult before the reward window fades in over the result window.
    float _offerDelay = 1.5f;
    Ref<UIManager> _uiManager;
    bool _offerPending = false;
};

} // namespace encore
