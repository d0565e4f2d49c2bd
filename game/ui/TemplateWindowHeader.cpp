/*
 * Places a window header one header height up and lets it fall; Raise must run before Drop, which
 * takes its distance from the anchored Y it finds.
 */
#include "game/ui/TemplateWindowHeader.h"

#include "engine/math/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameSetting.h"
#include "game/ui/UiTweens.h"

namespace encore {

float TemplateWindowHeader::MoveFactor() { return GameSetting::General().IsCreative() ? -0.55f : -0.7f; }

float TemplateWindowHeader::Height(const RectTransform& header) {
    return header.LaidOut() ? header.Size().y : header.SizeDelta().y;
}

void TemplateWindowHeader::Raise(RectTransform& header) {
    header.SetAnchoredPosition({header.AnchoredPosition().x, Height(header)});
}

void TemplateWindowHeader::Drop(RectTransform& header) {
    const float y = header.AnchoredPosition().y;
    // A header raised to Y 200 lands at 200 - 140 = 60, or at 90 in a creative build.
    TweenAnchoredAxis(header, 1, y + y * MoveFactor(), 0.4f).SetEase(Ease::OutBack);
}

} // namespace encore
