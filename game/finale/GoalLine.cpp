#include "game/finale/GoalLine.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/LayerNo.h"

namespace encore {

void GoalLine::Register(DataRegistry& r) {
    r.Component<GoalLine>("GoalLine").Field("_endGameType", &GoalLine::_endGameType);
}

void GoalLine::OnCreate() { _collider = GetNode().GetComponent<Collider>(); }

// The collider goes off on the next frame, not inside the contact delivery: a collider that
// leaves the world during delivery hides the same contact from the other side, and the runner
// must hear the goal line whichever side is told first.
void GoalLine::OnTriggerEnter(Collider& other) {
    if (other.GetNode().Layer() != LayerNo::PLAYER) return;
    Ref<Collider> own = _collider;
    ComponentExtensions::ExecNextFrame(*this, [own] {
        if (Collider* collider = own.Get()) collider->SetEnabled(false);
    });
}

} // namespace encore
