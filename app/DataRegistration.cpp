#include "app/DataRegistration.h"

#include "engine/data/DataRegistry.h"

namespace encore::app {

// The one place where libraries add their registration function when they join the app (and
// their target in app/CMakeLists.txt), engine libraries first, then the game's, e.g.:
//   RegisterPhysicsData(registry);
//   RegisterConfigData(registry);
void RegisterAllData(DataRegistry& registry) {
    (void)registry;
}

} // namespace encore::app
