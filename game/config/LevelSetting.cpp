#include "game/config/LevelSetting.h"

#include "engine/data/DataRegistry.h"

#include <string>

namespace encore {

void LevelSetting::Register(DataRegistry& registry) {
    // Template references are checked against the template library by the loader.
    registry.Settings<LevelSetting>("LevelSetting")
        .Field("_tutorialLevels", &LevelSetting::_tutorialLevels)
        .Field("_levelStartArea", &LevelSetting::_levelStartArea)
        .Field("_levelEndArea", &LevelSetting::_levelEndArea)
        .Field("_shortLengthSegments", &LevelSetting::_shortLengthSegments)
        .Field("_sameCourseOnRetry", &LevelSetting::_sameCourseOnRetry)
        .Validate([](const LevelSetting& s, Validation& v) {
            // A tutorial level is built from its entry in one piece: an empty entry builds nothing.
            for (std::size_t i = 0; i < s._tutorialLevels.size(); ++i) {
                if (s._tutorialLevels[i].Empty()) {
                    v.Error("_tutorialLevels[" + std::to_string(i) + "]", "expected a template reference (\"@Name\"), got none");
                }
            }
        });
}

} // namespace encore
