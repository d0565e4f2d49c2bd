/*
 * Disables the collider held in _trigger once a player-tagged node makes contact; the field is set
 * through the registry, and a null one leaves the contact without effect.
 */
#include "game/finale/StageCheckPoint.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/TagName.h"

namespace encore {

void StageCheckPoint::Register(DataRegistry& r) {
    r.Component<StageCheckPoint>("StageCheckPoint").Field("_trigger", &StageCheckPoint::_trigger);
}

void StageCheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.GetNode().CompareTag(TagName::Player)) return;
    if (Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
}

} // namespace encore
