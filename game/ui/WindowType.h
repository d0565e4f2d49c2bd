// The full-screen windows of the main scene, as the window manager routes them. The numbers
// are fixed: data and tools name windows by them.
#pragma once

#include <cstdint>
#include <string_view>

namespace encore {

enum class WindowType : std::int32_t {
    Home = 0,
    Playing = 1,
    Setting = 2,
    Result = 3,
    TemplateResult = 4,
    Failed = 5,
    TemplateFailed = 6,
    DebugButton = 7,
    DebugMenu = 8,
    SkinShop = 9,
    SkinReward = 10,
};

/// "Home", "Playing", ...; empty for a number outside the enumeration.
constexpr std::string_view ToString(WindowType type) {
    switch (type) {
    case WindowType::Home: return "Home";
    case WindowType::Playing: return "Playing";
    case WindowType::Setting: return "Setting";
    case WindowType::Result: return "Result";
    case WindowType::TemplateResult: return "TemplateResult";
    case WindowType::Failed: return "Failed";
    case WindowType::TemplateFailed: return "TemplateFailed";
    case WindowType::DebugButton: return "DebugButton";
    case WindowType::DebugMenu: return "DebugMenu";
    case WindowType::SkinShop: return "SkinShop";
    case WindowType::SkinReward: return "SkinReward";
    }
    return {};
}

} // namespace encore
