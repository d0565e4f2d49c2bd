/*
 * Adds up the effect steps a level has earned and checks that the stored steps can be summed that
 * way. The check keeps the sum from falling as the level rises.
 */
#include "game/config/UpgradeInfo.h"

#include "engine/data/DataRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace encore {

float UpgradeInfo::EffectAtLevel(int level) const {
    // The level is raised to at least 1 before the cast, since a negative number would become a
    // huge unsigned one. With steps 5, 5 and 10, level 3 sums two steps to 10, and level 9 stops
    // at all three, 20.
    const std::size_t steps = std::min(static_cast<std::size_t>(std::max(level - 1, 0)), _effectPerLevel.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < steps; ++i) sum += _effectPerLevel[i];
    return sum;
}

void UpgradeInfo::Register(DataRegistry& registry) {
    registry.Struct<UpgradeInfo>("UpgradeInfo")
        .Field("_upgradeType", &UpgradeInfo::_upgradeType)
        .Field("_iconSprite", &UpgradeInfo::_iconSprite)
        .Field("_upgradeCosts", &UpgradeInfo::_upgradeCosts)
        .Field("_effectPerLevel", &UpgradeInfo::_effectPerLevel)
        .Validate([](const UpgradeInfo& info, Validation& v) {
            const std::size_t effects = info._effectPerLevel.size();
            if (effects != 0 && effects != info._upgradeCosts.size()) {
                v.Error("_effectPerLevel", "expected an empty list or one entry per price (" +
                                               std::to_string(info._upgradeCosts.size()) + "), got " +
                                               std::to_string(effects));
            }
            // A negative or endless step would take away what the player paid for.
            for (std::size_t k = 0; k < effects; ++k) {
                const float step = info._effectPerLevel[k];
                // isfinite is needed for NaN, which would pass the comparison with 0.
                if (!std::isfinite(step) || step < 0.0f) {
                    v.Error("_effectPerLevel[" + std::to_string(k) + "]", "expected a finite step of at least 0");
                }
            }
        });
}

} // namespace encore
