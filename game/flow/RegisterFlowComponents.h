// Registers the game flow's components (game manager, launch handlers, loading overlay) with
// the data registry.
#pragma once

namespace encore {

class DataRegistry;

/// GameManager, LaunchSceneHandler, LaunchWindowHandler, LoadingWindow.
void RegisterFlowComponents(DataRegistry& registry);

} // namespace encore
