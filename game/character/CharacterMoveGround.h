// Sideways steering on normal ground (the ground variant of CharacterSteering).
#pragma once

#include "game/character/CharacterSteering.h"

namespace encore {

class DataRegistry;

class CharacterMoveGround final : public CharacterSteering {
public:
    std::string_view TypeName() const override { return "CharacterMoveGround"; }
    static void Register(DataRegistry& registry);

protected:
    Tuning ReadTuning(const CharacterSetting& setting) const override;
};

} // namespace encore
