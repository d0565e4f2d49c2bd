/*
 * Turns game and system events into window fades. SetWindowVisible sets the touch switches at once
 * and leaves alpha, canvas and life-cycle calls to a tween on the window's node. Creation
 * subscribes to the events and hides the routed windows; a loaded stage then brings up the home
 * window, a level start swaps it for the playing window, and the end of a run starts a coroutine
 * that hides the playing window, waits and fades in the result or failure window.
 */
#include "game/ui/UIManager.h"

#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "game/config/GameSetting.h"
#include "game/core/InGameEvents.h"
#include "game/ui/DebugButtonWindowHandler.h"
#include "game/ui/FailedWindowHandler.h"
#include "game/ui/HomeWindowHandler.h"
#include "game/ui/IRunProgress.h"
#include "game/ui/IWindowLifecycle.h"
#include "game/ui/PlayingWindowHandler.h"
#include "game/ui/ResultWindowHandler.h"
#include "game/ui/SettingWindowHandler.h"
#include "game/ui/UiTweens.h"

namespace encore {

namespace {

// The window's own canvas (on the window node itself) switched on or off.
void SetCanvasEnabled(Node& window, bool enabled) {
    if (Canvas* canvas = window.GetComponent<Canvas>()) canvas->SetEnabled(enabled);
}

// The hidden developer access was unlocked (read from the scene's game flow; locked without one).
bool DeveloperAccessUnlockedInScene() {
    const IRunProgress* progress = Runtime::Get().FindComponent<IRunProgress>();
    return progress && progress->DeveloperAccessUnlocked();
}

// Handlers of different types are reduced to their node, so the code below can treat the windows
// alike; an empty reference gives nullptr.
template <class T>
Node* NodeOf(const Ref<T>& handler) {
    T* h = handler.Get();
    return h ? &h->GetNode() : nullptr;
}

} // namespace

void UIManager::Register(DataRegistry& registry) {
    registry.Component<UIManager>("UIManager")
        .Field("_homeWindow", &UIManager::_homeWindow)
        .Field("_playingWindow", &UIManager::_playingWindow)
        .Field("_settingWindow", &UIManager::_settingWindow)
        .Field("_resultWindow", &UIManager::_resultWindow)
        .Field("_failedWindow", &UIManager::_failedWindow)
        .Field("_debugButtonWindow", &UIManager::_debugButtonWindow)
        .Field("_debugWindow", &UIManager::_debugWindow)
        .Field("_skinShopWindow", &UIManager::_skinShopWindow)
        .Field("_skinRewardWindow", &UIManager::_skinRewardWindow);
}

bool UIManager::IsRouted(WindowType windowType) {
    switch (windowType) {
    case WindowType::Home:
    case WindowType::Playing:
    case WindowType::Setting:
    case WindowType::Result:
    case WindowType::Failed:
    case WindowType::DebugButton:
    case WindowType::DebugMenu:
    case WindowType::SkinShop:
    case WindowType::SkinReward: return true;
    case WindowType::TemplateResult:
    case WindowType::TemplateFailed: return false;
    }
    // Reached only by a number cast to the enumeration that matches no label. Leaving out a
    // default label lets a compiler warn when a new window type is not sorted here.
    return false;
}

// A new routed window needs a case here and in IsRouted, and an entry in the hiding list of
// OnCreate. Without a case here it yields nullptr, and SetWindowVisible then does nothing for it.
Node* UIManager::WindowNode(WindowType windowType) const {
    switch (windowType) {
    case WindowType::Home: return NodeOf(_homeWindow);
    case WindowType::Playing: return NodeOf(_playingWindow);
    case WindowType::Setting: return NodeOf(_settingWindow);
    case WindowType::Result: return NodeOf(_resultWindow);
    case WindowType::Failed: return NodeOf(_failedWindow);
    case WindowType::DebugButton: return NodeOf(_debugButtonWindow);
    case WindowType::DebugMenu: return NodeOf(_debugWindow);
    case WindowType::SkinShop: return NodeOf(_skinShopWindow);
    case WindowType::SkinReward: return NodeOf(_skinRewardWindow);
    case WindowType::TemplateResult:
    case WindowType::TemplateFailed: return nullptr;
    }
    return nullptr;
}

void UIManager::OnCreate() {
    InGameEvents::Subscribe(this);
    // Hiding at creation takes the same path as any later hide, so a handler with life-cycle calls
    // can be told that it disappears before it has ever appeared.
    for (WindowType type : {WindowType::Home, WindowType::Playing, WindowType::Setting, WindowType::Result,
                            WindowType::Failed, WindowType::DebugMenu, WindowType::DebugButton, WindowType::SkinShop,
                            WindowType::SkinReward}) {
        SetWindowVisible(type, false, 0.0f, 0.0f);
    }
}

void UIManager::OnDestroy() { InGameEvents::Dispose(this); }

void UIManager::SetWindowVisible(WindowType windowType, bool isVisible, float duration, float delay) {
    Node* window = WindowNode(windowType);
    if (!window) return;
    GroupFader* fader = window->GetComponent<GroupFader>();
    if (!fader) return;
    // Touch is switched outside the tween, so a window that is fading out stops taking input
    // before it is invisible.
    fader->SetInteractable(isVisible);
    fader->SetBlocksPointerHits(isVisible);
    // Every fade is a tween of its own; the tween engine moves tweens in creation order, so fades
    // of one window that take effect in the same update apply in the order they were asked for.
    Ref<Node> node(window);
    // The callbacks run later, when the window may be gone, so they hold a Ref and look up the
    // node and its handler again instead of keeping raw pointers.
    TweenGroupAlpha(*fader, isVisible ? 1.0f : 0.0f, duration)
        .SetDelay(delay)
        .OnStart([node, isVisible] {
            Node* n = node.Get();
            if (!n) return;
            IWindowLifecycle* lifecycle = n->GetComponent<IWindowLifecycle>();
            // For a window without a life-cycle handler only alpha and touch change; its canvas
            // stays as it was.
            if (!lifecycle) return;
            if (isVisible) {
                // The canvas goes on before the handler is told, so WindowWillAppear already works
                // with an enabled canvas.
                SetCanvasEnabled(*n, true);
                lifecycle->WindowWillAppear();
            } else {
                lifecycle->WindowWillDisappear();
            }
        })
        .OnComplete([node, isVisible] {
            Node* n = node.Get();
            if (!n) return;
            IWindowLifecycle* lifecycle = n->GetComponent<IWindowLifecycle>();
            if (!lifecycle) return;
            if (isVisible) {
                lifecycle->WindowDidAppear();
            } else {
                lifecycle->WindowDidDisappear();
                // The canvas goes off only after the fade has ended; switched off at the start,
                // the window would vanish at once and the fade would not be seen.
                SetCanvasEnabled(*n, false);
            }
        });
}

void UIManager::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::StageLoaded:
        SetWindowVisible(WindowType::Home, true, 0.0f, 0.0f);
        // The unlock state is passed as the visibility, so a loaded stage also hides the button
        // when access is locked.
        SetWindowVisible(WindowType::DebugButton, DeveloperAccessUnlockedInScene(), 0.0f, 0.0f);
        break;
    case GameEventType::LevelStart:
        SetWindowVisible(WindowType::Home, false, 0.0f, 0.0f);
        SetWindowVisible(WindowType::Playing, true, 0.0f, 0.0f);
        break;
    case GameEventType::NeedsShowResult: StartRoutine(*this, LevelClear()); break;
    case GameEventType::PlayerDeath: StartRoutine(*this, Death()); break;
    default: break;
    }
}

void UIManager::OnTriggerEvent(SystemEventType eventType) {
    if (eventType == SystemEventType::RuntimeDebugEnabled) SetWindowVisible(WindowType::DebugButton, true, 0.0f, 0.0f);
}

Routine UIManager::LevelClear() {
    // In a creative build the routine ends before its first step: the playing window stays up and
    // no result window follows.
    if (GameSetting::General().IsCreative()) co_return;
    SetWindowVisible(WindowType::Playing, false, 0.0f, 0.0f);
    // The fade starts after the wait, so the result window is fully shown about 0.5 + 0.3 = 0.8 s
    // after the event.
    co_await WaitForSeconds(kResultDelay);
    SetWindowVisible(WindowType::Result, true, kEndWindowFade, 0.0f);
}

Routine UIManager::Death() {
    SetWindowVisible(WindowType::Playing, false, 0.0f, 0.0f);
    co_await WaitForSeconds(kFailedDelay);
    SetWindowVisible(WindowType::Failed, true, kEndWindowFade, 0.0f);
}

} // namespace encore
