// The project's physics and render layer numbers (0..31). The character is on PLAYER (9),
// ground hits are tested against GROUND (8) and the goal line sits on GOAL_LINE (11).
#pragma once

namespace encore {

struct LayerNo {
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    static constexpr int GROUND = 8;
    static constexpr int PLAYER = 9;
    static constexpr int COIN = 10;
    static constexpr int GOAL_LINE = 11;
    static constexpr int DEAD_ZONE = 12;
    static constexpr int OBSTACLE = 14;
    static constexpr int RESPAWN_CHECK_POINT = 17;
    static constexpr int PLAYER_RAGDOLL = 19;
    static constexpr int GROUND_COLLIDER = 22;
    static constexpr int RENDER_TEXTURE_TARGET = 28;
};

} // namespace encore
