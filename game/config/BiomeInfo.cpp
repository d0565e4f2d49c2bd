/*
 * Ties each stored field of a biome entry to the name it has in data; those strings are separate
 * from the member names, so renaming a member does not require changing its string.
 */
#include "game/config/BiomeInfo.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void BiomeInfo::Register(DataRegistry& registry) {
    registry.Struct<BiomeInfo>("BiomeInfo")
        .Field("_biome", &BiomeInfo::_biome)
        .Field("_fogColor", &BiomeInfo::_fogColor)
        .Field("_skyBoxMat", &BiomeInfo::_skyBoxMat)
        .Field("_stageProgressImage", &BiomeInfo::_stageProgressImage)
        .Field("_skyColor", &BiomeInfo::_skyColor)
        .Field("_skyEquatorColor", &BiomeInfo::_skyEquatorColor)
        .Field("_skyGroundColor", &BiomeInfo::_skyGroundColor)
        .Field("_ambientIntensity", &BiomeInfo::_ambientIntensity);
}

} // namespace encore
