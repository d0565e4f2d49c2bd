/*
 * Describes the bot's two stored fields to the data registry, binding each name to its member.
 */
#include "game/config/PlayerBotInfo.h"

#include "engine/data/DataRegistry.h"

namespace encore {

void PlayerBotInfo::Register(DataRegistry& registry) {
    registry.Struct<PlayerBotInfo>("PlayerBotInfo")
        .Field("_name", &PlayerBotInfo::_name)
        .Field("_sex", &PlayerBotInfo::_sex);
}

} // namespace encore
