// A launch-window component with the short hand-over: before its first frame it raises the
// loading overlay at once and then reloads the main scene (ReloadMainScene).
#pragma once

#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class LaunchWindowHandler final : public Component {
public:
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;
};

} // namespace encore
