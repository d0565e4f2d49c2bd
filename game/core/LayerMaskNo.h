// Layer masks of the project's layers: bit n set for LayerNo n.
#pragma once

#include "game/core/LayerNo.h"

#include <cstdint>

namespace encore {

// Turns each layer number of LayerNo into a one-bit mask, so that masks can be joined with | and
// tested with LayerMaskExtensions::Contains. The values follow LayerNo at compile time: PLAYER is
// layer 9, so its mask is 1u << 9 = 512, and GROUND | PLAYER is 256 + 512 = 768. Shifting a 32-bit
// value by 32 or more is undefined, so layer numbers must stay within 0 to 31.
struct LayerMaskNo {
    static constexpr std::uint32_t DEFAULT = 1u << LayerNo::DEFAULT;
    static constexpr std::uint32_t TRANSPARENT_FX = 1u << LayerNo::TRANSPARENT_FX;
    static constexpr std::uint32_t IGNORE_RAYCAST = 1u << LayerNo::IGNORE_RAYCAST;
    static constexpr std::uint32_t WATER = 1u << LayerNo::WATER;
    static constexpr std::uint32_t UI = 1u << LayerNo::UI;
    static constexpr std::uint32_t GROUND = 1u << LayerNo::GROUND;
    static constexpr std::uint32_t PLAYER = 1u << LayerNo::PLAYER;
    static constexpr std::uint32_t COIN = 1u << LayerNo::COIN;
    static constexpr std::uint32_t GOAL_LINE = 1u << LayerNo::GOAL_LINE;
    static constexpr std::uint32_t DEAD_ZONE = 1u << LayerNo::DEAD_ZONE;
    static constexpr std::uint32_t OBSTACLE = 1u << LayerNo::OBSTACLE;
    static constexpr std::uint32_t RESPAWN_CHECK_POINT = 1u << LayerNo::RESPAWN_CHECK_POINT;
    static constexpr std::uint32_t PLAYER_RAGDOLL = 1u << LayerNo::PLAYER_RAGDOLL;
    static constexpr std::uint32_t GROUND_COLLIDER = 1u << LayerNo::GROUND_COLLIDER;
    static constexpr std::uint32_t RENDER_TEXTURE_TARGET = 1u << LayerNo::RENDER_TEXTURE_TARGET;
};

} // namespace encore
