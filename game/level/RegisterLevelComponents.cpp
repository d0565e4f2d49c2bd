/*
 * Passes the caller's registry to each level component's static Register in turn; it keeps no
 * state, and a new component class needs its own call here to be included.
 */
#include "game/level/RegisterLevelComponents.h"

#include "game/level/BiomeGenerator.h"
#include "game/level/CourseSleep.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h"
#include "game/level/LevelSegmentJoint.h"
#include "game/level/PlayerSpawnPoint.h"

namespace encore {

void RegisterLevelComponents(DataRegistry& registry) {
    LevelSegment::Register(registry);
    LevelSegmentJoint::Register(registry);
    LevelGenerator::Register(registry);
    PlayerSpawnPoint::Register(registry);
    BiomeGenerator::Register(registry);
    CourseSleep::Register(registry);
}

} // namespace encore
