/*
 * Starts one endless tween at creation and needs no update.
 */
#include "game/ui/OnboardingArrow.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace encore {

void OnboardingArrow::Register(DataRegistry& registry) { registry.Component<OnboardingArrow>("OnboardingArrow"); }

void OnboardingArrow::OnCreate() {
    Node& node = GetNode();
    // Yoyo plays each 0.7 s move forth and back, so a full bob takes 1.4 s.
    TweenMoveY(node, node.Position().y + 0.5f, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
}


} // namespace encore
