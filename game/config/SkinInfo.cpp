/*
 * Ties a skin's picture and its list of recolours to the field names they are stored under.
 */
#include "game/config/SkinInfo.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void SkinInfo::Register(DataRegistry& registry) {
    registry.Struct<SkinInfo>("SkinInfo").Field("_squareImage", &SkinInfo::_squareImage).Field("_look", &SkinInfo::_look);
}

} // namespace encore
