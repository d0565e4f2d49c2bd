/*
 * Copies the safe area's anchors from the UiScreen service to the node's rectangle, with no size
 * delta so its size equals the anchor span.
 */
#include "engine/ui/SafeAreaLayout.h"

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

namespace encore {

void SafeAreaLayout::Apply() {
    auto* rect = GetNode().GetComponent<RectTransform>();
    Runtime* rt = Runtime::Current();
    if (!rect || !rt) return;
    const UiScreen& screen = rt->GetService<UiScreen>();
    rect->SetSizeDelta(Vec2{0.0f});
    rect->SetAnchors(screen.SafeAreaAnchorMin(), screen.SafeAreaAnchorMax());
}

} // namespace encore
