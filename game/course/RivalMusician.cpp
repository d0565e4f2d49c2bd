/*
 * Holds a musician's kind and popularity value and plays out its reaction to a collision. OnCreate
 * looks up the clip player and the collider, and OnCollisionPlayer uses them with the wired model
 * and patrol. Each reference is checked separately, so a musician without one of them still
 * performs the other steps.
 */
#include "game/course/RivalMusician.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/core/InGameEvents.h"
#include "game/course/InteractiveCharPatrol.h"
#include "game/device/Vibration.h"

namespace encore {

void RivalMusician::Register(DataRegistry& registry) {
    // Comes before the component, whose _characterType field uses this enumeration.
    registry.Enum<InteractiveCharacterType>("InteractiveCharacterType", {{"Enemy", InteractiveCharacterType::Enemy},
                                                                         {"Supporter", InteractiveCharacterType::Supporter}});
    registry.Component<RivalMusician>("RivalMusician")
        .Field("_characterType", &RivalMusician::_characterType)
        .Field("_popularityValue", &RivalMusician::_popularityValue)
        .Field("_charModel", &RivalMusician::_charModel)
        .Field("_charPatrol", &RivalMusician::_charPatrol);
}

void RivalMusician::OnCreate() {
    InGameEvents::Subscribe(this);
    _animation = GetNode().GetComponentInChildren<ClipPlayer>(true);
    _trigger = GetNode().GetComponentInChildren<Collider>(true);
}

void RivalMusician::OnDestroy() { InGameEvents::Dispose(this); }

void RivalMusician::OnCollisionPlayer() {
    // Stopped before the turn, as a leg still running would go on moving the model during the
    // taunt.
    if (InteractiveCharPatrol* patrol = _charPatrol.Get()) patrol->StopPatrol();
    if (Node* model = _charModel.Get()) {
        // Taken from the musician's own node, not from the model's walking direction: a node
        // facing +Z turns the model to -Z on whichever leg it was.
        const Vec3 back = -GetNode().Forward();
        model->SetRotation(math::LookRotation(back, math::kUp));
    }
    if (Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    if (ClipPlayer* clips = _animation.Get()) clips->Play("Taunt");
    Vibration::Play(HapticFeedback::Failure);
}

} // namespace encore
