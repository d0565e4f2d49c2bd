#include "game/config/UpgradeInfo.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void UpgradeInfo::Register(DataRegistry& registry) {
    registry.Struct<UpgradeInfo>("UpgradeInfo")
        .Field("_upgradeType", &UpgradeInfo::_upgradeType)
        .Field("_iconSprite", &UpgradeInfo::_iconSprite)
        .Field("_upgradeCosts", &UpgradeInfo::_upgradeCosts);
}

} // namespace encore
