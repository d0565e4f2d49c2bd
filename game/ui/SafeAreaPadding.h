// Lays its node's rectangle over the screen's safe area once, before the first frame: anchors
// from the safe area as fractions of the display, no size offset. Every window's first child
// carries it. It is not redone when the device turns.
#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class SafeAreaPadding final : public Component {
public:
    /// Lower and upper anchors of a safe area (pixels, lower-left origin) on a display.
    static void AnchorsFor(const Rect& safeArea, Vec2 resolution, Vec2& anchorMin, Vec2& anchorMax);

    std::string_view TypeName() const override { return "SafeAreaPadding"; }
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;
};

} // namespace encore
