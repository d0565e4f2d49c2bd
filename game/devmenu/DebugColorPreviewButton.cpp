/*
 * Paints a swatch and labels it with the colour's hex digits from one SetColor call, skipping
 * whichever control is not set.
 */
#include "game/devmenu/DebugColorPreviewButton.h"

#include "engine/data/DataRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace encore {

void DebugColorPreviewButton::Register(DataRegistry& registry) {
    registry.Component<DebugColorPreviewButton>("DebugColorPreviewButton")
        .Field("_buttonImage", &DebugColorPreviewButton::_buttonImage)
        .Field("_hexLabel", &DebugColorPreviewButton::_hexLabel);
}

std::string DebugColorPreviewButton::HexOf(const Color& color) {
    auto channel = [](float v) {
        // Clamp lets a NaN through and lround has no defined result for it, so every non-finite
        // value, infinity included, counts as 0. A channel of 0.5 gives 127.5, rounds to 128 and
        // prints as 80.
        if (!std::isfinite(v)) v = 0.0f;
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return text;
}

void DebugColorPreviewButton::SetColor(const Color& color) {
    if (Image* image = _buttonImage.Get()) image->SetColor(color);
    if (TextLabel* label = _hexLabel.Get()) label->SetText(HexOf(color));
}

} // namespace encore
