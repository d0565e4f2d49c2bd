/*
 * Feeds the shared steering with the normal-ground values of the character settings.
 */
#include "game/character/CharacterMoveGround.h"

#include "engine/data/DataRegistry.h"
#include "game/config/CharacterSetting.h"

namespace encore {

void CharacterMoveGround::Register(DataRegistry& registry) {
    registry.Component<CharacterMoveGround>("CharacterMoveGround").Field("_charModel", &CharacterMoveGround::_charModel);
}

CharacterSteering::Tuning CharacterMoveGround::ReadTuning(const CharacterSetting& s) const {
    // Filled by position: the order must match the fields of Tuning, as swapped floats would still
    // compile.
    return Tuning{s.HMoveSpeedOnGround(), s.HMoveSmoothnessOnGround(), s.HMoveDisLimitOnGround(),
                  s.CharRotLimitYOnGround(), s.CharRotSpeedYOnGround()};
}

} // namespace encore
