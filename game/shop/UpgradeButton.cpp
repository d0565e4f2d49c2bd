#include "game/shop/UpgradeButton.h"

#include "engine/data/DataRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/device/IosVibrationManager.h"
#include "game/ui/ButtonBinding.h"

#include <algorithm>
#include <string>

namespace encore {

namespace {

// The saved level field of an upgrade; nullptr for a type value outside the enumeration.
int* SavedLevel(SaveData& data, UpgradeType type) {
    switch (type) {
    case UpgradeType::DefaultWeight: return &data.CurrentLevelOfDefaultWeight;
    case UpgradeType::HorizontalMoveSpeed: return &data.CurrentLevelOfHorizontalMoveSpeed;
    }
    return nullptr;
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
    const int* level = SavedLevel(save->Data(), _upgradeType);
    return level ? *level : 1;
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

void UpgradeButton::RefreshState() {
    if (TextLabel* level = _currentLevelText.Get()) level->SetText("Lv " + std::to_string(GetCurrentLevel()));
    const std::optional<int> cost = NextCost();
    if (TextLabel* price = _costText.Get()) price->SetText(cost ? std::to_string(*cost) : std::string("MAX"));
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
    int* level = SavedLevel(data, _upgradeType);
    if (!level) return;
    data.StoredCoin -= *NextCost();
    *level = std::max(*level, 1) + 1;
    InGameEvents::Trigger(_upgradeType == UpgradeType::DefaultWeight ? GameEventType::DefaultWeightUpgraded
                                                                      : GameEventType::HorizontalMoveSpeedUpgraded);
    RefreshState();
    IosVibrationManager::Impact(ImpactFeedback::Medium);
}

} // namespace encore
