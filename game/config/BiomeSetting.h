// The biomes a level can take and the order they follow as the player clears levels, from the
// "BiomeSetting" asset.
#pragma once

#include "game/config/Biome.h"
#include "game/config/BiomeInfo.h"

#include <vector>

namespace encore {

class DataRegistry;

class BiomeSetting {
public:
    /// Stored with the asset; the fixed biome in use comes from GeneralSetting::FixedEnv.
    Biome FixedBiome() const { return _fixedBiome; }
    /// How many cleared levels each biome of the order lasts, levels; at least 1.
    int BiomeChangeInterval() const { return _biomeChangeInterval; }
    /// The cycle of biomes by progress; never empty once loaded.
    const std::vector<Biome>& BiomeOrder() const { return _biomeOrder; }
    /// The look of each biome; never empty once loaded.
    const std::vector<BiomeInfo>& Biomes() const { return _biomes; }

    /// The first entry of Biomes describing `targetBiome`, else the first entry.
    const BiomeInfo& GetInfo(Biome targetBiome) const;

    /// Registers the stored fields and the limits check with the data registry.
    static void Register(DataRegistry& registry);

private:
    Biome _fixedBiome = Biome::Buildings;
    int _biomeChangeInterval = 1;
    std::vector<Biome> _biomeOrder;
    std::vector<BiomeInfo> _biomes;
};

} // namespace encore
