// Idle motion for a rounded call-to-action button: a pulse, and a twinkle that sweeps across the
// button once per pulse cycle (or on its own when the pulse is off).
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace encore {

class DataRegistry;
class Node;
class RectTransform;

class ZimRoundedButton final : public Component {
public:
    /// Seconds of one twinkle sweep.
    static constexpr float kTwinkleSeconds = 0.7f;

    /// Starts the pulse (with a twinkle per cycle) or the twinkle alone.
    void StartAnimation();
    /// Rewinds the pulse and the twinkle.
    void StopAnimation();
    /// Group alpha 1 or 0.4; the group's touch switches follow `interactable`.
    void SetInteractable(bool interactable);

    Tween ScaleSeq() const { return _scaleSeq; }
    Tween TwinkleSeq() const { return _twinkleSeq; }

    std::string_view TypeName() const override { return "ZimRoundedButton"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// One sweep of the twinkle, then back to its laid-out place.
    void TwinklePass();
    float ButtonWidth() const;

    bool _useTwinkleEffect = true;
    bool _useScaleAnimation = true;
    Ref<Node> _twinkleEffect;
    Ref<RectTransform> _twinkleEffectRect;
    Vec2 _twinkleEffectDefaultPos{0.0f};
    Ref<RectTransform> _button;
    Tween _scaleSeq;
    Tween _twinkleSeq;
};

} // namespace encore
