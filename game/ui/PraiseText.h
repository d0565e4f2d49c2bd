// A praise pop-up ("Nice!"): hides itself on creation, grows in, then rises 80 units while
// fading out (1.4 s), and switches its own node off at the end (it is not destroyed).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;
class RectTransform;
class TextLabel;

class PraiseText final : public Component {
public:
    /// Units the text rises while it fades.
    static constexpr float kRise = 80.0f;

    void SetText(std::string text);
    Tween Sequence() const { return _sequence; }

    std::string_view TypeName() const override { return "PraiseText"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<RectTransform> _rect;
    Ref<TextLabel> _text;
    Tween _sequence;
};

} // namespace encore
