#include "game/course/DeadZone.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterCore.h"
#include "game/core/LayerNo.h"

namespace encore {

void DeadZone::Register(DataRegistry& registry) {
    registry.Component<DeadZone>("DeadZone").Field("_deathForce", &DeadZone::_deathForce);
}

void DeadZone::OnTriggerEnter(Collider& other) {
    // The runner's own body only: its ragdoll bones (on their own layer) swing and tumble.
    if (other.GetNode().Layer() != LayerNo::PLAYER) return;
    CharacterCore* core = other.GetNode().GetComponentInParent<CharacterCore>();
    if (!core || core->IsDestroyed()) return;
    // Death raises PlayerDeath: a body that touches a second zone (or the same one again while
    // it tumbles) is not killed twice.
    if (core->IsReachedGoal() || core->IsDead()) return;
    core->Death(GetNode().TransformDirection(_deathForce));
}

} // namespace encore
