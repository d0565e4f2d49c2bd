// Registers the shop folder's components (upgrade buttons, skin shop, skin cells, skin preview,
// skin reward) with the data registry.
#pragma once

namespace encore {

class DataRegistry;

/// UpgradeButton, SkinShopWindowHandler, SkinCell, SkinDisplay, SkinRewardWindowHandler.
void RegisterShopComponents(DataRegistry& registry);

} // namespace encore
