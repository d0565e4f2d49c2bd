/*
 * Binds the stored keys of a country entry to its private members and adds no limits check.
 */
#include "game/config/CountryInfo.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void CountryInfo::Register(DataRegistry& registry) {
    registry.Struct<CountryInfo>("CountryInfo")
        .Field("_name", &CountryInfo::_name)
        .Field("_flagImage", &CountryInfo::_flagImage)
        .Field("_playerBotInfo", &CountryInfo::_playerBotInfo);
}

} // namespace encore
