// Prices and icons of the coin-priced upgrades, from the "IncrementalsSetting" asset.
#pragma once

#include "game/config/UpgradeInfo.h"
#include "game/config/UpgradeType.h"

#include <vector>

namespace encore {

class DataRegistry;

class IncrementalsSetting {
public:
    /// One entry per upgrade; never empty once loaded.
    const std::vector<UpgradeInfo>& Info() const { return _info; }

    /// The first entry of Info for `target`, else the first entry.
    const UpgradeInfo& GetInfo(UpgradeType target) const;

    /// Registers the stored fields and the limits check with the data registry.
    static void Register(DataRegistry& registry);

private:
    std::vector<UpgradeInfo> _info;
};

} // namespace encore
