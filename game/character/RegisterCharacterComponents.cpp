/*
 * Gathers the separate Register functions of the character components behind one call, so that
 * code setting up the registry need not know the individual classes.
 */
#include "game/character/RegisterCharacterComponents.h"

#include "engine/data/DataRegistry.h"
#include "game/character/CharPhaseModelChanger.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterCore.h"
#include "game/character/CharacterEffectRenderer.h"
#include "game/character/CharacterFollower.h"
#include "game/character/CharacterGuitar.h"
#include "game/character/CharacterMoveGround.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterMovePopularityLoseField.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/FollowerGroup.h"
#include "game/character/FollowerGroupManager.h"
#include "game/character/GroundDetection.h"
#include "game/character/LocalGravity.h"
#include "game/character/PopularityGauge.h"
#include "game/character/RagdollActivator.h"

namespace encore {

// Including a component's header registers nothing by itself: a new character component needs both
// its include above and a call in this list to be registered through this function. The calls
// share only the registry passed in and hand no results to each other.
void RegisterCharacterComponents(DataRegistry& registry) {
    CharacterCore::Register(registry);
    CharacterPopularity::Register(registry);
    CharacterFollower::Register(registry);
    FollowerGroup::Register(registry);
    FollowerGroupManager::Register(registry);
    CharacterMoveLane::Register(registry);
    CharacterMoveGround::Register(registry);
    CharacterMovePopularityLoseField::Register(registry);
    GroundDetection::Register(registry);
    LocalGravity::Register(registry);
    CharacterEffectRenderer::Register(registry);
    CharPhaseModelChanger::Register(registry);
    CharacterAnimation::Register(registry);
    CharacterGuitar::Register(registry);
    RagdollActivator::Register(registry);
    PopularityGauge::Register(registry);
}

} // namespace encore
