// One coin-priced upgrade: its type, icon and the price of each level step.
#pragma once

#include "engine/data/AssetRef.h"
#include "game/config/UpgradeType.h"

#include <cstdint>
#include <vector>

namespace encore {

class DataRegistry;

class UpgradeInfo {
public:
    /// Which upgrade the entry describes.
    encore::UpgradeType UpgradeType() const { return _upgradeType; }
    /// Icon shown on the upgrade button.
    const SpriteRef& IconSprite() const { return _iconSprite; }
    /// Entry k-1 is the price in coins of going from level k to k+1; levels start at 1 and the
    /// highest level is the number of entries + 1.
    const std::vector<std::int32_t>& UpgradeCosts() const { return _upgradeCosts; }
    /// Entry k-1 is what going from level k to k+1 adds to the upgrade's effect: popularity points
    /// at the start of a run for DefaultWeight, a fraction of the steering speed for
    /// HorizontalMoveSpeed. Empty, or as long as UpgradeCosts; an empty list sells levels that act
    /// on nothing.
    const std::vector<float>& EffectPerLevel() const { return _effectPerLevel; }
    /// The effect at `level`: the sum of the steps up to it (0 at level 1 and below; a level
    /// beyond the list keeps the whole sum).
    float EffectAtLevel(int level) const;

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    encore::UpgradeType _upgradeType = encore::UpgradeType::DefaultWeight;
    SpriteRef _iconSprite;
    std::vector<std::int32_t> _upgradeCosts;
    std::vector<float> _effectPerLevel;
};

} // namespace encore
