/*
 * Registers the country list and draws a random entry from it for callers.
 */
#include "game/config/CountrySetting.h"

#include "engine/data/DataRegistry.h"

#include "engine/scene/Random.h"

namespace encore {

const CountryInfo& CountrySetting::GetRandomInfo() const {
    static const CountryInfo kNone;
    if (_countries.empty()) return kNone;
    // Relies on an exclusive upper bound: with three countries, Range(0, 3) must give 0, 1 or 2.
    return _countries[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_countries.size())))];
}


void CountrySetting::Register(DataRegistry& registry) {
    registry.Settings<CountrySetting>("CountrySetting").Field("_countries", &CountrySetting::_countries);
}

} // namespace encore
