/*
 * Shows or hides a button by alpha and touch switches while its node stays active; without a group
 * fader on the node, SetVisible changes nothing.
 */
#include "game/ui/ZimSquaredButton.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/GroupFader.h"

namespace encore {

void ZimSquaredButton::Register(DataRegistry& registry) { registry.Component<ZimSquaredButton>("ZimSquaredButton"); }

void ZimSquaredButton::SetVisible(bool isVisible) {
    GroupFader* group = GetNode().GetComponent<GroupFader>();
    if (!group) return;
    group->SetAlpha(isVisible ? 1.0f : 0.0f);
    group->SetInteractable(isVisible);
    group->SetBlocksPointerHits(isVisible);
}

} // namespace encore
