// The one component that shows and hides the full-screen windows of the main scene. It sits on
// the user-interface root; every window is a child node carrying its handler, a group fader and
// its own canvas. Showing and hiding is an alpha fade; a window whose handler implements
// IWindowLifecycle also gets its canvas switched and the four life-cycle calls.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/SystemEventType.h"
#include "game/ui/WindowType.h"

#include <string_view>

namespace encore {

class DataRegistry;
class DebugButtonWindowHandler;
class FailedWindowHandler;
class HomeWindowHandler;
class Node;
class PlayingWindowHandler;
class ResultWindowHandler;
class SettingWindowHandler;

class UIManager final : public Component,
                        public IEventSubscribable<GameEventType>,
                        public IEventSubscribable<SystemEventType> {
public:
    /// Seconds the level-clear routine waits after hiding the playing window.
    static constexpr float kResultDelay = 0.5f;
    /// Seconds the death routine waits after hiding the playing window.
    static constexpr float kFailedDelay = 1.0f;
    /// Fade-in of the result and failure windows, seconds.
    static constexpr float kEndWindowFade = 0.3f;

    /// Shows (isVisible) or hides one window with an alpha fade of `duration` seconds starting
    /// `delay` seconds from now. The window's touch switches follow `isVisible` at once. Template
    /// windows and values outside the enumeration are ignored.
    void SetWindowVisible(WindowType windowType, bool isVisible, float duration, float delay);
    /// The window node routed for a type; nullptr for unrouted types and missing references.
    Node* WindowNode(WindowType windowType) const;
    /// True for the types SetWindowVisible routes (all but the two template windows).
    static bool IsRouted(WindowType windowType);

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(SystemEventType eventType) override;

    std::string_view TypeName() const override { return "UIManager"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine LevelClear();
    Routine Death();

    Ref<HomeWindowHandler> _homeWindow;
    Ref<PlayingWindowHandler> _playingWindow;
    Ref<SettingWindowHandler> _settingWindow;
    Ref<ResultWindowHandler> _resultWindow;
    Ref<FailedWindowHandler> _failedWindow;
    Ref<DebugButtonWindowHandler> _debugButtonWindow;
    /// The developer menu's handler (any component on that window's node).
    Ref<Component> _debugWindow;
    /// The skin shop's and the skin reward's handlers (any component on those windows' nodes).
    Ref<Component> _skinShopWindow;
    Ref<Component> _skinRewardWindow;
};

} // namespace encore
