// The window shown after the character died: its title drops into place as the window fades in,
// and its one button retries the level by reloading the main scene.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/AdsEventType.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/ui/IWindowLifecycle.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class RectTransform;
class UIManager;

class FailedWindowHandler final : public Component,
                                  public IEventSubscribable<GameEventType>,
                                  public IEventSubscribable<AdsEventType>,
                                  public IWindowLifecycle {
public:
    /// Anchored Y the title waits at above its place before the window appears.
    static constexpr float kTitleStartY = 300.0f;

    /// Retry button: ReloadMainScene().
    void OnClickRetryButton();

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override {}

    void OnTriggerEvent(GameEventType) override {}
    void OnTriggerEvent(AdsEventType) override {}

    std::string_view TypeName() const override { return "FailedWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> _titleText;
    float _titleTextDefaultAnchorPosY = 0.0f;
    Ref<UIManager> _uiManager;
    Ref<Button> _retryButton;
};

} // namespace encore
