// Registration of the config library's data types (settings records, their entries and
// enumerations) with the data registry; the app and the tests call it once.
#pragma once

namespace encore {

class DataRegistry;

/// Registers every data type of game/config; calling it again is harmless.
void RegisterConfigData(DataRegistry& registry);

} // namespace encore
