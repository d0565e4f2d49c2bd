// Names of the game's scenes: the launch and main scenes, and the developer scenes.
#pragma once

#include <string_view>

namespace encore {

struct SceneName {
    static constexpr std::string_view Launch = "Launch";
    static constexpr std::string_view Main = "Main";
    static constexpr std::string_view DebugMenu = "DebugMenu";
    static constexpr std::string_view SelectLanguage = "SelectLanguage";
    static constexpr std::string_view SelectLevel = "SelectLevel";
};

} // namespace encore
