/*
 * Feeds the shared steering with the lose-field values of the character settings, in place of the
 * normal-ground ones.
 */
#include "game/character/CharacterMovePopularityLoseField.h"

#include "engine/data/DataRegistry.h"
#include "game/config/CharacterSetting.h"

namespace encore {

void CharacterMovePopularityLoseField::Register(DataRegistry& registry) {
    registry.Component<CharacterMovePopularityLoseField>("CharacterMovePopularityLoseField")
        .Field("_charModel", &CharacterMovePopularityLoseField::_charModel);
}

CharacterSteering::Tuning CharacterMovePopularityLoseField::ReadTuning(const CharacterSetting& s) const {
    // Filled by position, in the field order of Tuning: speed, smoothness, sideways limit, turn
    // angle, turn speed.
    return Tuning{s.HMoveSpeedOnLoseField(), s.HMoveSmoothnessOnLoseField(), s.HMoveDisLimitOnLoseField(),
                  s.CharRotLimitYOnLoseField(), s.CharRotSpeedYOnLoseField()};
}

} // namespace encore
