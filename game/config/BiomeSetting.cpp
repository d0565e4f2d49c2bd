/*
 * Finds a biome's entry by walking the list, and registers the settings together with checks on
 * the values that the lookup and the biome rotation depend on.
 */
#include "game/config/BiomeSetting.h"

#include "engine/data/DataRegistry.h"

#include <string>

namespace encore {

const BiomeInfo& BiomeSetting::GetInfo(Biome targetBiome) const {
    for (const BiomeInfo& info : _biomes) {
        if (info.Biome() == targetBiome) return info;
    }
    // Loading refuses an empty list; a record built without loading still answers something.
    static const BiomeInfo kNone;
    // A biome without an entry gets the first one in the list, so callers cannot tell a fallback
    // from a match.
    return _biomes.empty() ? kNone : _biomes.front();
}


void BiomeSetting::Register(DataRegistry& registry) {
    registry.Settings<BiomeSetting>("BiomeSetting")
        .Field("_fixedBiome", &BiomeSetting::_fixedBiome)
        .Field("_biomeChangeInterval", &BiomeSetting::_biomeChangeInterval)
        .Field("_biomeOrder", &BiomeSetting::_biomeOrder)
        .Field("_biomes", &BiomeSetting::_biomes)
        .Validate([](const BiomeSetting& s, Validation& v) {
            // The biome by progress is BiomeOrder[(clearCount / interval) % count].
            if (s._biomeChangeInterval < 1) {
                v.Error("_biomeChangeInterval", "expected at least 1, got " + std::to_string(s._biomeChangeInterval));
            }
            // An empty order would make the formula's count zero. With interval 3 and two biomes,
            // a clear count of 7 gives 7 / 3 = 2 and 2 % 2 = 0, the first biome.
            if (s._biomeOrder.empty()) v.Error("_biomeOrder", "expected at least one biome, got an empty list");
            if (s._biomes.empty()) v.Error("_biomes", "expected at least one biome entry, got an empty list");
        });
}

} // namespace encore
