/*
 * Blends the two axis ratios of screen to reference into one scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace encore {

float CanvasScaler::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Ratios 2 and 0.5, matched at 0.5, average to log 0, scale 1.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(math::LerpUnclamped(logW, logH, math::Clamp01(match)));
}

} // namespace encore
