#include "game/shop/UpgradeButton.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/GameSounds.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/config/UpgradeLevels.h"
#include "game/core/InGameEvents.h"
#include "game/device/IosVibrationManager.h"
#include "game/ui/ButtonBinding.h"

#include <algorithm>
#include <string>

namespace encore {

namespace {

// The term's text in the current language; the term itself when no localization is running.
std::string UpgradeTerm(std::string_view term) {
    Runtime* runtime = Runtime::Current();
    Localization* localization = runtime ? runtime->FindService<Localization>() : nullptr;
    return localization ? localization->Translate(term) : std::string(term);
}

// "Lv {0}" with the level in place of "{0}"; a translation without the place gets the level
// after a blank.
std::string FillUpgradeLevel(std::string pattern, int level) {
    const std::size_t at = pattern.find("{0}");
    if (at == std::string::npos) return pattern + " " + std::to_string(level);
    return pattern.replace(at, 3, std::to_string(level));
}

} // namespace

void UpgradeButton::Register(DataRegistry& registry) {
    registry.Component<UpgradeButton>("UpgradeButton")
        .Field("_upgradeType", &UpgradeButton::_upgradeType)
        .Field("_currentLevelText", &UpgradeButton::_currentLevelText)
        .Field("_costText", &UpgradeButton::_costText)
        .Field("_typeImage", &UpgradeButton::_typeImage)
        .Field("_button", &UpgradeButton::_button)
        .Field("_buttonImage", &UpgradeButton::_buttonImage)
        .Field("_enableSprite", &UpgradeButton::_enableSprite)
        .Field("_disableSprite", &UpgradeButton::_disableSprite);
}

void UpgradeButton::OnCreate() {
    InGameEvents::Subscribe(this);
    _upgradeInfo = &GameSetting::Incrementals().GetInfo(_upgradeType);
    if (Image* icon = _typeImage.Get()) icon->SetSprite(_upgradeInfo->IconSprite().name);
    BindButton(_button.Get(), *this, &UpgradeButton::OnClickUpgradeButton);
    RefreshState();
}

void UpgradeButton::OnDestroy() { InGameEvents::Dispose(this); }

void UpgradeButton::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::DefaultWeightUpgraded || eventType == GameEventType::HorizontalMoveSpeedUpgraded) RefreshState();
}

int UpgradeButton::GetCurrentLevel() const {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return 1;
    return SavedUpgradeLevel(save->Data(), _upgradeType);
}

bool UpgradeButton::IsMaxLevel() const {
    const long long costs = _upgradeInfo ? static_cast<long long>(_upgradeInfo->UpgradeCosts().size()) : 0;
    return GetCurrentLevel() >= costs + 1;
}

std::optional<int> UpgradeButton::NextCost() const {
    if (!_upgradeInfo || IsMaxLevel()) return std::nullopt;
    // A saved level below 1 (a damaged record) is priced as level 1.
    const long long index = std::max(static_cast<long long>(GetCurrentLevel()) - 1, 0LL);
    return _upgradeInfo->UpgradeCosts()[static_cast<std::size_t>(index)];
}

bool UpgradeButton::Affordable() const {
    const std::optional<int> cost = NextCost();
    SaveDataManager* save = SaveDataManager::Instance();
    return cost && save && save->Data().StoredCoin >= *cost;
}

void UpgradeButton::OnUpdate() {
    // The balance also changes outside this window's purchases (a payout, the developer menu's
    // coin field): a button redraws whenever what it shows is out of date.
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return;
    const SaveData& data = save->Data();
    if (data.StoredCoin != _shownCoins || GetCurrentLevel() != _shownLevel) RefreshState();
}

void UpgradeButton::RefreshState() {
    const int level = GetCurrentLevel();
    _shownLevel = level;
    SaveDataManager* save = SaveDataManager::Instance();
    _shownCoins = save ? save->Data().StoredCoin : 0;
    if (TextLabel* label = _currentLevelText.Get()) {
        label->SetText(FillUpgradeLevel(UpgradeTerm("UI/UpgradeLevel"), level));
    }
    const std::optional<int> cost = NextCost();
    if (TextLabel* price = _costText.Get()) price->SetText(cost ? std::to_string(*cost) : UpgradeTerm("UI/Max"));
    const bool affordable = Affordable();
    if (Button* button = _button.Get()) button->SetInteractable(affordable);
    if (Image* background = _buttonImage.Get()) background->SetSprite(affordable ? _enableSprite.name : _disableSprite.name);
}

void UpgradeButton::OnClickUpgradeButton() {
    SaveDataManager* save = SaveDataManager::Instance();
    // The button is pressable only when affordable; a call from elsewhere (code, a stale press)
    // at the highest level or short of coins changes nothing, so the balance never goes negative
    // and the level never passes the price list.
    if (!save || !Affordable()) return;
    SaveData& data = save->Data();
    int* level = SavedUpgradeLevelField(data, _upgradeType);
    if (!level) return;
    data.StoredCoin -= *NextCost();
    GameSounds::Play(SoundEffect::Purchase);
    *level = std::max(*level, 1) + 1;
    InGameEvents::Trigger(_upgradeType == UpgradeType::DefaultWeight ? GameEventType::DefaultWeightUpgraded
                                                                      : GameEventType::HorizontalMoveSpeedUpgraded);
    RefreshState();
    // The bought button pops, and the phone answers with a medium impact.
    Node& node = GetNode();
    RewindTweens(node);
    KillTweens(node);
    TweenScale(node, kPurchasePop, kPurchasePopSeconds).SetLoops(2, LoopType::Yoyo);
    IosVibrationManager::Impact(ImpactFeedback::Medium);
}

} // namespace encore
