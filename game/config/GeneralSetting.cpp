/*
 * Binds the build-wide switches to their stored keys; with no check across fields, a fixed biome
 * may be stored while _useFixedEnv is off.
 */
#include "game/config/GeneralSetting.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void GeneralSetting::Register(DataRegistry& registry) {
    registry.Settings<GeneralSetting>("GeneralSetting")
        .Field("_isCreative", &GeneralSetting::_isCreative)
        .Field("_creativeCamAngle", &GeneralSetting::_creativeCamAngle)
        .Field("_useFixedEnv", &GeneralSetting::_useFixedEnv)
        .Field("_fixedEnv", &GeneralSetting::_fixedEnv)
        .Field("_enabledLog", &GeneralSetting::_enabledLog);
}

} // namespace encore
