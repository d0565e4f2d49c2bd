/*
 * Turns the elapsed fraction of a blend into the incoming camera's weight through the easing curve
 * of its style; Cut gives full weight even at fraction 0.
 */
#include "engine/vcam/CameraBlend.h"

#include "engine/math/Ease.h"
#include "engine/math/Math.h"

namespace encore {

float BlendWeight(CameraBlendStyle style, float t) {
    t = math::Clamp01(t);
    switch (style) {
    case CameraBlendStyle::Cut: return 1.0f;
    case CameraBlendStyle::EaseInOut: return Evaluate(Ease::InOutCubic, t);
    case CameraBlendStyle::EaseIn: return Evaluate(Ease::InCubic, t);
    case CameraBlendStyle::EaseOut: return Evaluate(Ease::OutCubic, t);
    case CameraBlendStyle::Linear: return t;
    }
    return t;
}

} // namespace encore
