// Scales a screen-space root canvas so that a layout made for a reference resolution
// (1080 x 1920, portrait) fits the actual screen, matching its width, its height or a blend.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class CanvasScaler : public Component {
public:
    std::string_view TypeName() const override { return "CanvasScaler"; }

    /// The resolution the layout was designed for, pixels.
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    /// 0 matches the width, 1 the height; values between blend logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = math::Clamp01(m); }

    /// Canvas units to screen pixels for a screen of the given size.
    float ScaleFactor(Vec2 screen) const { return ComputeScaleFactor(screen, _referenceResolution, _match); }
    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);
    static void Register(DataRegistry& registry);

private:
    Vec2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 0.0f;
};

} // namespace encore
