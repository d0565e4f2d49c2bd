// Easing curves for tweens and blends: each maps t in [0, 1] to progress (0 at 0, 1 at 1;
// back and elastic overshoot in between).
#pragma once

#include <optional>
#include <string_view>

namespace encore {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Progress of the curve at t (t is clamped to [0, 1]).
float Evaluate(Ease ease, float t);
/// The curve's name as data files write it ("OutQuad").
std::string_view EaseName(Ease ease);
/// Looks a curve up by its name; nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

} // namespace encore
