// Registers every component type, struct, enum, settings record and asset resolver of the
// libraries the encore executable links.
#pragma once

namespace encore {
class DataRegistry;
}

namespace encore::app {

void RegisterAllData(DataRegistry& registry);

} // namespace encore::app
