/*
 * Converts the screen's safe area into anchors for this node's rectangle, once at start.
 */
#include "game/ui/SafeAreaPadding.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

namespace encore {

void SafeAreaPadding::Register(DataRegistry& registry) { registry.Component<SafeAreaPadding>("SafeAreaPadding"); }

void SafeAreaPadding::AnchorsFor(const Rect& safeArea, Vec2 resolution, Vec2& anchorMin, Vec2& anchorMax) {
    // Guards the divisions below: a display without a size yields anchors over the full parent.
    if (resolution.x <= 0.0f || resolution.y <= 0.0f) {
        anchorMin = Vec2{0.0f};
        anchorMax = Vec2{1.0f};
        return;
    }
    // On a 1000 x 2000 display, a safe area at y 100 with height 1800 gives vertical anchors 0.05
    // and 0.95.
    anchorMin = {safeArea.x / resolution.x, safeArea.y / resolution.y};
    anchorMax = {(safeArea.x + safeArea.width) / resolution.x, (safeArea.y + safeArea.height) / resolution.y};
}

void SafeAreaPadding::OnStart() {
    RectTransform* rect = GetNode().GetComponent<RectTransform>();
    if (!rect) return;
    const UiScreen& screen = Runtime::Get().GetService<UiScreen>();
    Vec2 anchorMin, anchorMax;
    AnchorsFor(screen.SafeArea(), screen.Size(), anchorMin, anchorMax);
    // With no size offset, the rectangle's size comes from the anchors alone.
    rect->SetSizeDelta(Vec2{0.0f});
    rect->SetAnchors(anchorMin, anchorMax);
}

} // namespace encore
