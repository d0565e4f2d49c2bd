// How the camera brain moves from one live virtual camera to the next: a style (the curve of
// the blend's progress) and a duration. A cut, or a duration of zero, switches at once.
#pragma once

namespace encore {

enum class CameraBlendStyle {
    Cut,       ///< switch at once
    EaseInOut, ///< slow start and slow end (the default)
    EaseIn,    ///< slow start
    EaseOut,   ///< slow end
    Linear,    ///< constant speed
};

struct CameraBlendDefinition {
    /// Curve of the blend's progress.
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    /// Length of the blend, seconds of game time.
    float time = 2.0f;
};

/// Weight of the incoming camera after the fraction `t` (0..1, clamped) of a blend.
float BlendWeight(CameraBlendStyle style, float t);

} // namespace encore
