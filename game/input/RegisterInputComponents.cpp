/*
 * Passes the registry on to InputManager, which adds its own entry.
 */
#include "game/input/RegisterInputComponents.h"

#include "game/input/InputManager.h"

namespace encore {

void RegisterInputComponents(DataRegistry& registry) { InputManager::Register(registry); }

} // namespace encore
