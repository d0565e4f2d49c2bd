// The vertical flick hint: a finger that flicks up, shown for 3 s the first time it is asked
// for.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;
class RectTransform;

class MoveNavigationVerticalFlick final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds the hint stays visible.
    static constexpr float kShowSeconds = 3.0f;

    /// Shows the flicking finger for 3 s, once per hint.
    Routine Show();
    bool IsShown() const { return _isShown; }

    void OnTriggerEvent(GameEventType) override {}

    std::string_view TypeName() const override { return "MoveNavigationVerticalFlick"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<GroupFader> _canvasGroup;
    Ref<RectTransform> _fingerRect;
    bool _isShown = false;
    Tween _fingerSeq;
};

} // namespace encore
