// Events of a run: the game flow, the character, the course and the finale. The numbers are
// stored in data (a course object may name one), so they never change.
// One channel of the event bus (InGameEvents); a value carries no payload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace encore {

enum class GameEventType : std::int32_t {
    StageLoaded = 0,
    PlayerSpawned = 1,
    SuccessCameraInit = 2,
    LevelStart = 3,
    NeedsShowResult = 4,
    PlayerDeath = 5,
    PlayerReachGoal = 6,
    RestartMainScene = 7,
    BiomeChanged = 8,
    StartPlayerTurn = 9,
    EndPlayerTurn = 10,
    StartRVCompleted = 11,
    CoinPicked = 12,
    SkinChanged = 13,
    CharPhaseModelChanged = 14,
    DefaultWeightUpgraded = 15,
    HorizontalMoveSpeedUpgraded = 16,
    CharSkinLoaded = 17,
    GuitarSkinLoaded = 18,
    EnteredGoodDoor = 19,
    EnteredBadDoor = 20,
    PopularityValueChanged = 21,
    PopularityValueUp = 22,
    PopularityValueDown = 23,
    PopularityPhaseChanged = 24,
    PopularityPhaseUp = 25,
    PopularityPhaseDown = 26,
    CollidedEnemy = 27,
    CollidedSupporter = 28,
    ReachDivePos = 29,
    LandedAudienceSeatsGround = 30,
    ReachStage = 31,
    ReachStageFinishPos = 32,
};

namespace detail {
inline constexpr std::array<std::string_view, 33> kGameEventTypeNames{
    "StageLoaded",
    "PlayerSpawned",
    "SuccessCameraInit",
    "LevelStart",
    "NeedsShowResult",
    "PlayerDeath",
    "PlayerReachGoal",
    "RestartMainScene",
    "BiomeChanged",
    "StartPlayerTurn",
    "EndPlayerTurn",
    "StartRVCompleted",
    "CoinPicked",
    "SkinChanged",
    "CharPhaseModelChanged",
    "DefaultWeightUpgraded",
    "HorizontalMoveSpeedUpgraded",
    "CharSkinLoaded",
    "GuitarSkinLoaded",
    "EnteredGoodDoor",
    "EnteredBadDoor",
    "PopularityValueChanged",
    "PopularityValueUp",
    "PopularityValueDown",
    "PopularityPhaseChanged",
    "PopularityPhaseUp",
    "PopularityPhaseDown",
    "CollidedEnemy",
    "CollidedSupporter",
    "ReachDivePos",
    "LandedAudienceSeatsGround",
    "ReachStage",
    "ReachStageFinishPos",
};
} // namespace detail

/// Number of values of GameEventType.
inline constexpr int kGameEventTypeCount = 33;

/// The value's name ("StageLoaded"); empty for a number outside the enumeration.
constexpr std::string_view ToString(GameEventType value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < kGameEventTypeCount ? detail::kGameEventTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

/// Reads a value by its exact name; false (out unchanged) when the name is unknown.
constexpr bool TryParse(std::string_view name, GameEventType& out) {
    for (std::size_t i = 0; i < detail::kGameEventTypeNames.size(); ++i) {
        if (detail::kGameEventTypeNames[i] == name) {
            out = static_cast<GameEventType>(i);
            return true;
        }
    }
    return false;
}

} // namespace encore
