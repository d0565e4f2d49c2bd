// The option vocabulary of the tween engine: how loops repeat, how rotations travel and how a
// path is drawn through its points.
#pragma once

namespace encore {

/// What a new loop does.
enum class LoopType {
    Restart,     ///< starts again from the start value
    Yoyo,        ///< plays backwards, then forwards again, ...
    Incremental, ///< continues from the end value by the same change (values and Euler spins)
};

/// How a rotation tween travels to its end value.
enum class RotateMode {
    Shortest, ///< the shortest arc between the two orientations
    FullWay,  ///< interpolates the Euler angles, so (0,0,0) -> (0,360,0) is a full turn
};

/// How a path passes through its points.
enum class PathType {
    Linear,     ///< straight segments
    CatmullRom, ///< a smooth curve through every point
};

/// Options of a path tween. The path starts at the target's position when the tween starts.
struct PathOptions {
    PathType type = PathType::Linear; ///< segment shape
    bool closed = false;              ///< returns to the start position at the end
    /// When >= 0, the target also turns to face the point this far ahead along the path
    /// (as a fraction of the whole path, e.g. 0.01); < 0 leaves the rotation alone.
    float lookAhead = -1.0f;
};

} // namespace encore
