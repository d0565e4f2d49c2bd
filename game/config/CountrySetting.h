// The country list, from the "CountrySetting" asset; loaded with the others.
#pragma once

#include "game/config/CountryInfo.h"

#include <vector>

namespace encore {

class DataRegistry;

class CountrySetting {
public:
    /// The countries, in the designer's order.
    const std::vector<CountryInfo>& Countries() const { return _countries; }

    /// One entry of Countries drawn uniformly from the shared random generator; an empty
    /// default entry when the list is empty.
    const CountryInfo& GetRandomInfo() const;

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    std::vector<CountryInfo> _countries;
};

} // namespace encore
