#include "game/finale/GoalLine.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/LayerNo.h"

namespace encore {

void GoalLine::Register(DataRegistry& r) {
    r.Component<GoalLine>("GoalLine").Field("_endGameType", &GoalLine::_endGameType);
}

void GoalLine::OnCreate() { _collider = GetNode().GetComponent<Collider>(); }

void GoalLine::OnTriggerEnter(Collider& other) {
    if (other.GetNode().Layer() != LayerNo::PLAYER) return;
    if (Collider* own = _collider.Get()) own->SetEnabled(false);
}

} // namespace encore
