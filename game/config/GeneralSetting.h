// Build-wide switches read from the "GeneralSetting" asset: creative mode, its camera angle and
// the fixed-biome override.
#pragma once

#include "game/config/Biome.h"
#include "game/config/CreativeCameraAngleType.h"

namespace encore {

class DataRegistry;

class GeneralSetting {
public:
    /// Creative-mode switch for the whole build.
    bool IsCreative() const { return _isCreative; }
    /// Running camera the camera rig uses in creative mode.
    CreativeCameraAngleType CreativeCamAngle() const { return _creativeCamAngle; }
    /// When true every level uses FixedEnv instead of the biome chosen by progress.
    bool UseFixedEnv() const { return _useFixedEnv; }
    /// The biome used when UseFixedEnv is true.
    Biome FixedEnv() const { return _fixedEnv; }
    /// Stored with the asset; the logger is switched by the build type alone.
    bool EnabledLog() const { return _enabledLog; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    bool _isCreative = false;
    CreativeCameraAngleType _creativeCamAngle = CreativeCameraAngleType::Front;
    bool _useFixedEnv = false;
    Biome _fixedEnv = Biome::Buildings;
    bool _enabledLog = false;
};

} // namespace encore
