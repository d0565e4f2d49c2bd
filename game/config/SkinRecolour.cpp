/*
 * Stores one recolour as a material and a colour, the element of a skin's `_look` list.
 */
#include "game/config/SkinRecolour.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void SkinRecolour::Register(DataRegistry& registry) {
    registry.Struct<SkinRecolour>("SkinRecolour")
        .Field("_material", &SkinRecolour::_material)
        .Field("_color", &SkinRecolour::_color);
}

} // namespace encore
