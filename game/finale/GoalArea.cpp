/*
 * Listens for the goal event between creation and destruction, and answers it by playing the
 * particle effects found under one container node.
 */
#include "game/finale/GoalArea.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "game/core/InGameEvents.h"

namespace encore {

void GoalArea::Register(DataRegistry& r) {
    r.Component<GoalArea>("GoalArea").Field("_confettiEffects", &GoalArea::_confettiEffects);
}

void GoalArea::OnCreate() { InGameEvents::Subscribe(this); }
void GoalArea::OnDestroy() { InGameEvents::Dispose(this); }

void GoalArea::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::PlayerReachGoal) return;
    Node* container = _confettiEffects.Get();
    // Without a container the goal simply has no confetti.
    if (!container) return;
    for (std::size_t i = 0; i < container->ChildCount(); ++i) {
        Node* child = container->Child(i);
        if (child->IsDestroyed()) continue;
        // Only direct children are searched; a child without a particle effect is passed over.
        if (ParticleSystem* effect = child->GetComponent<ParticleSystem>()) effect->Play();
    }
}

} // namespace encore
