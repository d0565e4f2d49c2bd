#include "game/config/IncrementalsSetting.h"

#include "engine/data/DataRegistry.h"

#include <string>

namespace encore {

const UpgradeInfo& IncrementalsSetting::GetInfo(UpgradeType target) const {
    for (const UpgradeInfo& info : _info) {
        if (info.UpgradeType() == target) return info;
    }
    // Loading refuses an empty list; a record built without loading still answers something.
    static const UpgradeInfo kNone;
    return _info.empty() ? kNone : _info.front();
}


void IncrementalsSetting::Register(DataRegistry& registry) {
    registry.Settings<IncrementalsSetting>("IncrementalsSetting")
        .Field("_info", &IncrementalsSetting::_info)
        .Validate([](const IncrementalsSetting& s, Validation& v) {
            if (s._info.empty()) v.Error("_info", "expected at least one upgrade entry, got an empty list");
            // A price is taken from the saved coins: a negative one would pay the player.
            for (std::size_t i = 0; i < s._info.size(); ++i) {
                const std::vector<std::int32_t>& costs = s._info[i].UpgradeCosts();
                for (std::size_t k = 0; k < costs.size(); ++k) {
                    if (costs[k] < 0) {
                        v.Error("_info[" + std::to_string(i) + "]._upgradeCosts[" + std::to_string(k) + "]",
                                "expected a price of at least 0, got " + std::to_string(costs[k]));
                    }
                }
            }
        });
}

} // namespace encore
