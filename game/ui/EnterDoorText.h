// The pop-up over a passed door: "Nice Answer!" or "Oops!"; hides itself on creation, grows in,
// holds 1.2 s and shrinks out (2.0 s), then switches its own node off (it is not destroyed).
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace encore {

class DataRegistry;
class RectTransform;
class TextLabel;

class EnterDoorText final : public Component {
public:
    /// "Nice Answer!" in the good colour, or "Oops!" in the bad one.
    void SetState(bool isGood);
    Tween Sequence() const { return _sequence; }

    std::string_view TypeName() const override { return "EnterDoorText"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<RectTransform> _rect;
    Ref<TextLabel> _text;
    Color _goodTextColor{0.3f, 0.85f, 0.35f, 1.0f};
    Color _badTextColor{0.95f, 0.3f, 0.3f, 1.0f};
    Tween _sequence;
};

} // namespace encore
