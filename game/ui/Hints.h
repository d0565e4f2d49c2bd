// Small widgets of the run beside the finger-path hints: the power gauge (a stub the game never
// shows), the vertical flick hint (a finger that flicks up for 3 s when shown) and the onboarding
// arrow that bobs up and down over the course.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

#include <functional>
#include <string_view>

namespace encore {

class DataRegistry;
class GroupFader;
class RectTransform;

class PowerGauge final : public Component, public IEventSubscribable<InputEventType> {
public:
    /// Reports a power of 0 at once and ends.
    Routine Show(std::function<void(int)> onStop);
    bool IsSimulating() const { return _isSimulating; }

    void OnTriggerEvent(InputEventType eventType) override;

    std::string_view TypeName() const override { return "PowerGauge"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<GroupFader> _canvasGroup;
    bool _isSimulating = false;
};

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

class OnboardingArrow final : public Component {
public:
    std::string_view TypeName() const override { return "OnboardingArrow"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
};

} // namespace encore
