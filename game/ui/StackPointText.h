// The shared motion of the popularity pop-ups: grow in, jump off by a random offset with one
// arc, fade and shrink out after 0.7 s, then switch the node off. The gain and loss texts differ
// only in their sign, growth time and the offset ranges (StackGainPointText, StackLosePointText).
// A switched-off pop-up can be animated again (the template pool reuses it). A pop-up still in
// its flight can take a further amount of the same kind: it shows the sum and starts its fade
// time again, so a steady drain reads as one counting pop-up.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/IStackPointText.h"

#include <string_view>

namespace encore {

class DataRegistry;
class RectTransform;
class TextLabel;

class StackPointText : public Component, public IStackPointText {
public:
    /// How one kind of pop-up moves.
    struct Motion {
        std::string_view prefix; ///< "+" or "-"
        float scaleUpSeconds;    ///< growth time, out-cubic
        Vec2 dxRange;            ///< horizontal offset drawn in [x, y], canvas units
        Vec2 dyRange;            ///< vertical offset drawn in [x, y], canvas units
    };
    /// Jump height of the flight, canvas units.
    static constexpr float kJumpPower = 100.0f;
    /// Seconds of the flight.
    static constexpr float kJumpSeconds = 1.0f;
    /// Seconds before the fade and shrink start, and their length.
    static constexpr float kFadeDelay = 0.7f;
    static constexpr float kFadeSeconds = 0.3f;

    void Animate(int point, Vec2 basePos) override;
    /// Adds `point` to the shown amount and restarts the wait before the fade; false (nothing
    /// done) once the pop-up has begun to fade or is switched off.
    bool Merge(int point);
    /// True from Animate (or the last Merge) until the fade begins.
    bool IsShowing() const;
    /// The amount the pop-up shows.
    int Point() const { return _point; }

protected:
    void OnCreate() override;
    virtual Motion GetMotion() const = 0;
    /// Registers the two fields under the concrete type's name.
    template <class T>
    static void RegisterFields(DataRegistry& registry, std::string name);

private:
    void StartFade();

    Ref<TextLabel> _text;
    Ref<RectTransform> _rect;
    /// The label's colour as built: a pop-up used again starts from it, not from its faded end.
    Color _textColor = colors::kWhite;
    int _point = 0;
    double _shownAt = -1.0; ///< game time of Animate or the last Merge
    Tween _fadeAlpha;
    Tween _fadeScale;
};

} // namespace encore
