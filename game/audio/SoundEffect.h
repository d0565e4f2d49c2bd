// The game's sound effects, each built from the recipe of the same name in the assets' sounds/
// folder (SoundEffectName). Course objects, the character, the finale and the windows ask for
// them through GameSounds; the bus events of a run are voiced by EventSoundPlayer.
#pragma once

#include <array>
#include <string_view>

namespace encore {

enum class SoundEffect {
    Coin,
    Diamond,
    ItemGood,
    ItemBad,
    DoorGood,
    DoorBad,
    RivalBump,
    SupporterBump,
    Mud,
    PhaseUp,
    PhaseDown,
    Corner,
    GoalLine,
    BonusPanel,
    Dive,
    LandSeats,
    ReachStage,
    Cheer,
    Death,
    UiPress,
    Purchase,
    CountUp,
};

inline constexpr std::array<std::string_view, 22> kSoundEffectNames{
    "Coin",     "Diamond",  "ItemGood",  "ItemBad",   "DoorGood",   "DoorBad", "RivalBump", "SupporterBump",
    "Mud",      "PhaseUp",  "PhaseDown", "Corner",    "GoalLine",   "BonusPanel", "Dive",  "LandSeats",
    "ReachStage", "Cheer",  "Death",     "UiPress",   "Purchase",   "CountUp",
};

/// The recipe's asset name ("Coin" for sounds/Coin.json).
constexpr std::string_view SoundEffectName(SoundEffect effect) { return kSoundEffectNames[static_cast<std::size_t>(effect)]; }

} // namespace encore
