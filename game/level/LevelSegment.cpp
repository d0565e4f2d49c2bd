/*
 * Binds a course piece's three node references to their data field names; a reference left unset
 * reads as null through the header's accessors.
 */
#include "game/level/LevelSegment.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"

namespace encore {

void LevelSegment::Register(DataRegistry& registry) {
    registry.Component<LevelSegment>("LevelSegment")
        .Field("_entrancePoint", &LevelSegment::_entrancePoint)
        .Field("_exitPoint", &LevelSegment::_exitPoint)
        .Field("_movePath", &LevelSegment::_movePath);
}

} // namespace encore
