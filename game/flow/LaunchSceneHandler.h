// The launch scene's hand-over to the game: loads the settings catalogue before any scene,
// then, before its first frame, applies the haptics switch, the frame rate and the language,
// raises the loading overlay, lets the stage fan pool fill itself and loads "Main".
#pragma once

#include "engine/data/DataErrors.h"

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace encore {

class DataRegistry;

class LaunchSceneHandler final : public Component {
public:
    /// Loads every settings asset into the catalogue (GameSetting::LoadSettings). Run at process
    /// start before any scene loads; returns one message per fault (empty: all loaded).
    static DataErrors InitBeforeSplashScreen();

    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;
};

} // namespace encore
