/*
 * Passes one registry to the static Register of each shop component in turn, SkinGiftRule
 * included; a component added to this group needs its own call here.
 */
#include "game/shop/RegisterShopComponents.h"

#include "game/shop/SkinCell.h"
#include "game/shop/SkinDisplay.h"
#include "game/shop/SkinGiftRule.h"
#include "game/shop/SkinRewardWindowHandler.h"
#include "game/shop/SkinShopWindowHandler.h"
#include "game/shop/UpgradeButton.h"

namespace encore {

void RegisterShopComponents(DataRegistry& registry) {
    UpgradeButton::Register(registry);
    SkinCell::Register(registry);
    SkinDisplay::Register(registry);
    SkinShopWindowHandler::Register(registry);
    SkinRewardWindowHandler::Register(registry);
    SkinGiftRule::Register(registry);
}

} // namespace encore
