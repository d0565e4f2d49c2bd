#include "game/devmenu/RegisterDevmenuComponents.h"

#include "game/devmenu/DebugWindowHandler.h"

namespace encore {

void RegisterDevmenuComponents(DataRegistry& registry) {
    DebugWindowHandler::Register(registry);
}

} // namespace encore
