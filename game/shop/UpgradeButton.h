// One coin-priced upgrade on the home window: shows the upgrade's level and the price of the next
// level ("Lv"/"MAX" in the current language), is pressable only while the player can pay, and on
// a press charges the coins, raises the level in the saved record, announces the upgrade on the
// event bus, pops and gives a haptic impact. A button redraws whenever the balance or its level
// changed, whoever changed them.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/config/UpgradeType.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <optional>
#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class Image;
class TextLabel;
class UpgradeInfo;

class UpgradeButton final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Scale the button pops to when a level is bought, and the seconds of each half of the pop.
    static constexpr float kPurchasePop = 1.15f;
    static constexpr float kPurchasePopSeconds = 0.08f;

    /// Bound to the button: buys the next level when the player can pay for it.
    void OnClickUpgradeButton();
    /// Redraws the level, the price and the enabled state from the saved record.
    void RefreshState();
    /// The saved level of this button's upgrade; 1 for any other type value.
    int GetCurrentLevel() const;
    /// True at (or, for a saved level from other price lists, beyond) the highest level: the
    /// number of price entries + 1.
    bool IsMaxLevel() const;

    /// Which upgrade the button sells.
    encore::UpgradeType UpgradeType() const { return _upgradeType; }
    /// Price in coins of the next level; empty at the highest level.
    std::optional<int> NextCost() const;

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "UpgradeButton"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool Affordable() const;

    encore::UpgradeType _upgradeType = encore::UpgradeType::DefaultWeight;
    Ref<TextLabel> _currentLevelText;
    Ref<TextLabel> _costText;
    Ref<Image> _typeImage;
    Ref<Button> _button;
    Ref<Image> _buttonImage;
    SpriteRef _enableSprite;
    SpriteRef _disableSprite;
    /// The settings entry of _upgradeType, looked up on creation (owned by GameSetting).
    const UpgradeInfo* _upgradeInfo = nullptr;
    /// The balance and level the labels were last drawn for.
    int _shownCoins = 0;
    int _shownLevel = 0;
};

} // namespace encore
