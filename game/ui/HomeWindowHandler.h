// The window shown while a level waits to start: the coin balance, the swipe hint, the upgrade
// buttons and the settings and skin-shop buttons. The first press outside the interface, once
// the character stands ready and while this window is the one on screen, starts the run.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InterfaceRef.h"
#include "game/ui/IRunProgress.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class MoveNavigationHorizontalSwipe;
class StoredCoinArea;
class UIManager;

class HomeWindowHandler final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Rewinds the swipe hint and raises LevelStart.
    void OnClickStartButton();
    /// Opens the settings window over this one (0.3 s fade).
    void OnClickSettingButton();
    /// Opens the skin shop in place of this window (0.3 s fades); the shop's close button comes back.
    void OnClickSkinShopButton();
    /// Fade of the skin shop and of this window when the shop opens, seconds.
    static constexpr float kShopFade = 0.3f;

    /// An upgrade bought on this window rereads the saved balance into the coin counter.
    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "HomeWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Ref<StoredCoinArea> _storedCoinArea;
    /// The swipe hint whose finger tween is rewound at the start.
    Ref<MoveNavigationHorizontalSwipe> _horizontalFingerAnimation;
    Ref<UIManager> _uiManager;
    /// The main scene's game flow, found on the first frame that looks for it.
    InterfaceRef<IRunProgress> _runProgress;
    Ref<Button> _startButton;
    Ref<Button> _settingButton;
    Ref<Button> _skinShopButton;
};

} // namespace encore
