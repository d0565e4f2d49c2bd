// The one-shot pop-up texts: each hides itself on creation, plays one sequence before its first
// frame and switches its own node off when the sequence completes (it is not destroyed).
//   PraiseText        grows in, then rises 80 units while fading out (1.4 s)
//   SystemMessageText fades and grows in, holds 2 s, fades out (2.6 s)
//   EnterDoorText     grows in, holds 1.2 s, shrinks out (2.0 s); "Nice Answer!" or "Oops!"
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;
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

class SystemMessageText final : public Component {
public:
    void SetText(std::string text);
    Tween Sequence() const { return _sequence; }

    std::string_view TypeName() const override { return "SystemMessageText"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<GroupFader> _canvasGroup;
    Ref<TextLabel> _text;
    Tween _sequence;
};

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
