/*
 * Watches for the first press that starts a run and wires the home window's buttons to the window
 * manager. OnCreate subscribes to the game events and binds the buttons; OnUpdate looks for a
 * press each frame and passes it to the same method the start button calls. OnTriggerEvent keeps
 * the coin counter in step with upgrades.
 */
#include "game/ui/HomeWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/GroupFader.h"
#include "game/core/InGameEvents.h"
#include "game/input/InputManager.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MoveNavigationHorizontalSwipe.h"
#include "game/ui/StoredCoinArea.h"
#include "game/ui/UIManager.h"

namespace encore {

void HomeWindowHandler::Register(DataRegistry& registry) {
    registry.Component<HomeWindowHandler>("HomeWindowHandler")
        .Field("_storedCoinArea", &HomeWindowHandler::_storedCoinArea)
        .Field("_horizontalFingerAnimation", &HomeWindowHandler::_horizontalFingerAnimation)
        .Field("_startButton", &HomeWindowHandler::_startButton)
        .Field("_settingButton", &HomeWindowHandler::_settingButton)
        .Field("_skinShopButton", &HomeWindowHandler::_skinShopButton);
}

void HomeWindowHandler::OnCreate() {
    InGameEvents::Subscribe(this);
    // The window has to sit beneath the manager in the node tree; with none found, the shop and
    // settings clicks do nothing.
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    BindButton(_startButton.Get(), *this, &HomeWindowHandler::OnClickStartButton);
    BindButton(_settingButton.Get(), *this, &HomeWindowHandler::OnClickSettingButton);
    BindButton(_skinShopButton.Get(), *this, &HomeWindowHandler::OnClickSkinShopButton);
}

void HomeWindowHandler::OnDestroy() { InGameEvents::Dispose(this); }

void HomeWindowHandler::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::DefaultWeightUpgraded && eventType != GameEventType::HorizontalMoveSpeedUpgraded) return;
    if (StoredCoinArea* coins = _storedCoinArea.Get()) coins->Refresh();
}

void HomeWindowHandler::OnUpdate() {
    // The search repeats each frame until the game flow is found, then the held reference is used.
    if (!_runProgress) _runProgress = Runtime::Get().FindComponent<IRunProgress>();
    const IRunProgress* progress = _runProgress.Get();
    if (!progress || !progress->AwaitsFirstPress()) return;
    // Hidden behind the skin shop (or on its way out), the home window starts nothing.
    if (const GroupFader* fader = GetNode().GetComponent<GroupFader>(); fader && !fader->Interactable()) return;
    InputManager* input = InputManager::Instance();
    // Presses on the interface are left out, so tapping the settings or shop button does not also
    // start the run.
    if (input && input->PressedExceptGui()) OnClickStartButton();
}

void HomeWindowHandler::OnClickStartButton() {
    if (MoveNavigationHorizontalSwipe* hint = _horizontalFingerAnimation.Get()) hint->RewindFinger();
    InGameEvents::Trigger(GameEventType::LevelStart);
}

void HomeWindowHandler::OnClickSkinShopButton() {
    UIManager* manager = _uiManager.Get();
    if (!manager) return;
    // Both calls use the same fade length, so one window goes as the other comes.
    manager->SetWindowVisible(WindowType::Home, false, kShopFade, 0.0f);
    manager->SetWindowVisible(WindowType::SkinShop, true, kShopFade, 0.0f);
}

void HomeWindowHandler::OnClickSettingButton() {
    // Home is not hidden here, unlike in the shop case.
    if (UIManager* manager = _uiManager.Get()) manager->SetWindowVisible(WindowType::Setting, true, 0.3f, 0.0f);
}

} // namespace encore
