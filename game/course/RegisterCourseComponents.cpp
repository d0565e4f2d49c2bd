/*
 * Makes the course's types known to the data registry in one call. RegisterCourseComponents adds
 * the game event names first, then passes the same registry to the Register function of each type,
 * which binds its own names and fields. The shared state is the registry itself; nothing is kept
 * here.
 */
#include "game/course/RegisterCourseComponents.h"

#include "engine/data/DataRegistry.h"
#include "game/core/GameEventType.h"
#include "game/course/AudienceThrowObject.h"
#include "game/course/BinaryDoor.h"
#include "game/course/BinaryDoorPair.h"
#include "game/course/CoinController.h"
#include "game/course/CoinEffectFragment.h"
#include "game/course/CoinSpawner.h"
#include "game/course/CreaItemLift.h"
#include "game/course/DeadZone.h"
#include "game/course/Diamond.h"
#include "game/course/GenericItem.h"
#include "game/course/InteractiveCharPatrol.h"
#include "game/course/ObjectVanish.h"
#include "game/course/PopularityItem.h"
#include "game/course/Portal.h"
#include "game/course/RivalMusician.h"
#include "game/course/Rotate.h"
#include "game/course/RotationGround.h"
#include "game/course/SegmentAudience.h"
#include "game/course/WiredEvent.h"

#include <typeindex>

namespace encore {

namespace {

// The lift stores an event value by name; another library may have registered the names already.
void RegisterGameEventNames(DataRegistry& registry) {
    // The lookup goes by C++ type, not by the text "GameEventType". If an earlier caller has
    // registered the enumeration, this table is skipped as a whole and its entries are not merged
    // into the existing one.
    if (registry.FindEnum(std::type_index(typeid(GameEventType)))) return;
    // Each entry pairs a text with a value, and data that stores an event by name depends on the
    // text. Renaming an enumerator while keeping its string leaves such data valid; changing the
    // string does not. A new event needs its own entry here to get a name from this table.
    registry.Enum<GameEventType>(
        "GameEventType",
        {
         {"StageLoaded", GameEventType::StageLoaded},
         {"PlayerSpawned", GameEventType::PlayerSpawned},
         {"SuccessCameraInit", GameEventType::SuccessCameraInit},
         {"LevelStart", GameEventType::LevelStart},
         {"NeedsShowResult", GameEventType::NeedsShowResult},
         {"PlayerDeath", GameEventType::PlayerDeath},
         {"PlayerReachGoal", GameEventType::PlayerReachGoal},
         {"RestartMainScene", GameEventType::RestartMainScene},
         {"BiomeChanged", GameEventType::BiomeChanged},
         {"StartPlayerTurn", GameEventType::StartPlayerTurn},
         {"EndPlayerTurn", GameEventType::EndPlayerTurn},
         {"StartRVCompleted", GameEventType::StartRVCompleted},
         {"CoinPicked", GameEventType::CoinPicked},
         {"SkinChanged", GameEventType::SkinChanged},
         {"CharPhaseModelChanged", GameEventType::CharPhaseModelChanged},
         {"DefaultWeightUpgraded", GameEventType::DefaultWeightUpgraded},
         {"HorizontalMoveSpeedUpgraded", GameEventType::HorizontalMoveSpeedUpgraded},
         {"CharSkinLoaded", GameEventType::CharSkinLoaded},
         {"GuitarSkinLoaded", GameEventType::GuitarSkinLoaded},
         {"EnteredGoodDoor", GameEventType::EnteredGoodDoor},
         {"EnteredBadDoor", GameEventType::EnteredBadDoor},
         {"PopularityValueChanged", GameEventType::PopularityValueChanged},
         {"PopularityValueUp", GameEventType::PopularityValueUp},
         {"PopularityValueDown", GameEventType::PopularityValueDown},
         {"PopularityPhaseChanged", GameEventType::PopularityPhaseChanged},
         {"PopularityPhaseUp", GameEventType::PopularityPhaseUp},
         {"PopularityPhaseDown", GameEventType::PopularityPhaseDown},
         {"CollidedEnemy", GameEventType::CollidedEnemy},
         {"CollidedSupporter", GameEventType::CollidedSupporter},
         {"ReachDivePos", GameEventType::ReachDivePos},
         {"LandedAudienceSeatsGround", GameEventType::LandedAudienceSeatsGround},
         {"ReachStage", GameEventType::ReachStage},
         {"ReachStageFinishPos", GameEventType::ReachStageFinishPos}});
}

} // namespace

void RegisterCourseComponents(DataRegistry& registry) {
    // Goes ahead of the components, so the event names are present before a type with an event
    // field is registered.
    RegisterGameEventNames(registry);
    // Registered before Portal, whose OnEnter field is of this type.
    WiredEvent::Register(registry);
    // PopularityItem has no line of its own: GoodItem and BadItem each register the fields of that
    // base under their own name.
    GoodItem::Register(registry);
    BadItem::Register(registry);
    GenericItem::Register(registry);
    BinaryDoor::Register(registry);
    BinaryDoorPair::Register(registry);
    // Also registers the InteractiveCharacterType enumeration, so that one needs no separate call
    // here.
    RivalMusician::Register(registry);
    InteractiveCharPatrol::Register(registry);
    CreaItemLift::Register(registry);
    CoinController::Register(registry);
    CoinEffectFragment::Register(registry);
    Diamond::Register(registry);
    CoinSpawner::Register(registry);
    SegmentAudience::Register(registry);
    AudienceThrowObject::Register(registry);
    ObjectVanish::Register(registry);
    Portal::Register(registry);
    RotationGround::Register(registry);
    Rotate::Register(registry);
    DeadZone::Register(registry);
}

} // namespace encore
