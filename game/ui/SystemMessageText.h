// A system message pop-up: hides itself on creation, fades and grows in, holds 2 s and fades
// out (2.6 s), then switches its own node off (it is not destroyed).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;
class TextLabel;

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

} // namespace encore
