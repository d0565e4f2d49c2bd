// Sideways steering on a popularity lose field, mud (the mud variant of CharacterSteering).
#pragma once

#include "game/character/CharacterSteering.h"

namespace encore {

class DataRegistry;

class CharacterMovePopularityLoseField final : public CharacterSteering {
public:
    std::string_view TypeName() const override { return "CharacterMovePopularityLoseField"; }
    static void Register(DataRegistry& registry);

protected:
    Tuning ReadTuning(const CharacterSetting& setting) const override;
};

} // namespace encore
