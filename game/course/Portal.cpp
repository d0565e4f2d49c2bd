#include "game/course/Portal.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/TagName.h"

namespace encore {

void Portal::Register(DataRegistry& registry) {
    registry.Component<Portal>("Portal").Field("portalItem", &Portal::portalItem).Field("OnEnter", &Portal::OnEnter);
}

// Built with its course piece: the wired targets ready what the entry will spawn.
void Portal::OnCreate() { OnEnter.Prepare(); }

void Portal::OnTriggerEnter(Collider& other) {
    if (!other.GetNode().CompareTag(TagName::Player)) return;
    // The item is optional: without one the event still runs.
    if (Node* item = portalItem.Get()) item->SetActive(false);
    OnEnter.Invoke();
}

} // namespace encore
