/*
 * Two inputs drive a corner: the BiomeChanged event, heard from creation until destruction,
 * switches the backdrop, and OnEnter sets off the one-time show. The event carries no biome, so
 * BiomeGenerator::CurrentBiome must already hold the new one when it is raised. Each link is
 * looked up at use, and an empty one skips only its own effect.
 */
#include "game/level/LevelSegmentJoint.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/InGameEvents.h"
#include "game/course/SegmentAudience.h"
#include "game/level/BiomeGenerator.h"

namespace encore {

void LevelSegmentJoint::Register(DataRegistry& registry) {
    registry.Component<LevelSegmentJoint>("LevelSegmentJoint")
        .Field("_backgrounds", &LevelSegmentJoint::_backgrounds)
        .Field("_audiences", &LevelSegmentJoint::_audiences)
        .Field("_enterTrigger", &LevelSegmentJoint::_enterTrigger)
        .Field("_confettiEffect", &LevelSegmentJoint::_confettiEffect);
}

void LevelSegmentJoint::OnCreate() { InGameEvents::Subscribe(this); }

void LevelSegmentJoint::OnDestroy() { InGameEvents::Dispose(this); }

void LevelSegmentJoint::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::BiomeChanged) SetBiomeBackground();
}

void LevelSegmentJoint::SetBiomeBackground() {
    Node* backgrounds = _backgrounds.Get();
    if (!backgrounds) return;
    // With biome value 2 and four children, child 2 is shown and 0, 1 and 3 are hidden; a value
    // past the last child hides them all.
    const auto shown = static_cast<std::size_t>(BiomeGenerator::CurrentBiome.Biome());
    for (std::size_t i = 0; i < backgrounds->ChildCount(); ++i) {
        if (Node* child = backgrounds->Child(i); child && !child->IsDestroyed()) child->SetActive(i == shown);
    }
}

void LevelSegmentJoint::OnEnter() {
    // The corner reacts once: a later entry (its trigger is off) does nothing.
    if (_entered) return;
    // Set apart from the trigger, so a corner without a trigger collider also reacts only once.
    _entered = true;
    if (Collider* trigger = _enterTrigger.Get()) trigger->SetEnabled(false);
    if (CharacterPopularity::CurrentPopularityPhase == PopularityPhase::Rockstar) {
        if (ParticleSystem* confetti = _confettiEffect.Get()) confetti->Play();
    }
    for (const Ref<SegmentAudience>& audience : _audiences) {
        if (SegmentAudience* onlooker = audience.Get()) StartRoutine(*this, onlooker->StartReaction());
    }
}

} // namespace encore
