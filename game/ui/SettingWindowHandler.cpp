/*
 * Runs the settings pop-up: its scale animation, the vibration and sound switches, the language
 * button and a hidden unlock on the version text. The switch handlers flip a flag in the save
 * data, pass it on to the device or audio side and redraw the sprites from the same record. The
 * language button steps through the available languages and reloads the scene. The unlock spans
 * several frames: button signals set a flag, and OnUpdate times how long it stays set.
 */
#include "game/ui/SettingWindowHandler.h"

#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/GameSounds.h"
#include "game/config/LanguageChoice.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"
#include "game/device/Vibration.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace encore {

void SettingWindowHandler::Register(DataRegistry& registry) {
    registry.Component<SettingWindowHandler>("SettingWindowHandler")
        .Field("_popupBase", &SettingWindowHandler::_popupBase)
        .Field("_vibrationEnabledSwitch", &SettingWindowHandler::_vibrationEnabledSwitch)
        .Field("_soundEnabledSwitch", &SettingWindowHandler::_soundEnabledSwitch)
        .Field("_switchSpriteOn", &SettingWindowHandler::_switchSpriteOn)
        .Field("_switchSpriteOff", &SettingWindowHandler::_switchSpriteOff)
        .Field("_privacyButton", &SettingWindowHandler::_privacyButton)
        .Field("_closeButton", &SettingWindowHandler::_closeButton)
        .Field("_versionTextButton", &SettingWindowHandler::_versionTextButton)
        .Field("_vibrationButton", &SettingWindowHandler::_vibrationButton)
        .Field("_soundButton", &SettingWindowHandler::_soundButton)
        .Field("_languageButton", &SettingWindowHandler::_languageButton)
        .Field("_languageText", &SettingWindowHandler::_languageText);
}

void SettingWindowHandler::OnCreate() {
    // Zero scale is the resting state of the closed pop-up, from which WindowWillAppear grows it.
    if (RectTransform* popup = _popupBase.Get()) popup->GetNode().SetLocalScale(Vec3{0.0f});
    RefreshSwitches();
    _uiManager = GetNode().GetComponentInParent<UIManager>();
    if (Node* privacy = _privacyButton.Get()) privacy->SetActive(false);
    BindButton(_closeButton.Get(), *this, &SettingWindowHandler::OnClickCloseButton);
    // The same button is bound twice, for press and for release, because the unlock depends on how
    // long it is held and not on a click.
    BindButton(_versionTextButton.Get(), *this, &SettingWindowHandler::OnPressedVersionText, ButtonSignal::Down);
    BindButton(_versionTextButton.Get(), *this, &SettingWindowHandler::OnReleaseVersionText, ButtonSignal::Up);
    BindButton(_vibrationButton.Get(), *this, &SettingWindowHandler::OnClickVibrationButton);
    BindButton(_soundButton.Get(), *this, &SettingWindowHandler::OnClickSoundButton);
    BindButton(_languageButton.Get(), *this, &SettingWindowHandler::OnClickLanguageButton);
    RefreshLanguage();
}

// Draws both switches from the save data, so they show the stored state at creation and after each
// toggle. Without a save manager the sprites stay as they are.
void SettingWindowHandler::RefreshSwitches() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return;
    const SaveData& data = save->Data();
    if (Image* vibration = _vibrationEnabledSwitch.Get()) vibration->SetSprite(data.HapticEnabled ? _switchSpriteOn.name : _switchSpriteOff.name);
    if (Image* sound = _soundEnabledSwitch.Get()) sound->SetSprite(data.SoundsEnabled ? _switchSpriteOn.name : _switchSpriteOff.name);
}

void SettingWindowHandler::WindowWillAppear() {
    // OutBack overshoots full size a little before settling at 1.
    if (RectTransform* popup = _popupBase.Get()) TweenScale(popup->GetNode(), 1.0f, 0.35f).SetEase(Ease::OutBack);
}

void SettingWindowHandler::WindowDidDisappear() {
    // Done only after the window has gone, so the pop-up does not vanish while the window is still
    // leaving. It also readies the next opening, whose tween would otherwise start at full size
    // and show no growth.
    if (RectTransform* popup = _popupBase.Get()) popup->GetNode().SetLocalScale(Vec3{0.0f});
}

void SettingWindowHandler::OnClickCloseButton() {
    // The manager was looked up among the parents in OnCreate; with none found, closing does
    // nothing.
    if (UIManager* manager = _uiManager.Get()) manager->SetWindowVisible(WindowType::Setting, false, 0.3f, 0.0f);
}

void SettingWindowHandler::OnClickVibrationButton() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return;
    SaveData& data = save->Data();
    data.HapticEnabled = !data.HapticEnabled;
    // Applied before the Play call below, so the tap is requested under the new setting and
    // confirms that vibration was switched on.
    Vibration::SetHapticsActive(data.HapticEnabled);
    RefreshSwitches();
    Vibration::Play(HapticFeedback::LightImpact);
}

void SettingWindowHandler::OnClickSoundButton() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (!save) return;
    SaveData& data = save->Data();
    data.SoundsEnabled = !data.SoundsEnabled;
    GameSounds::SetSoundsEnabled(data.SoundsEnabled);
    RefreshSwitches();
}

void SettingWindowHandler::OnClickLanguageButton() {
    Localization* localization = Runtime::Get().FindService<Localization>();
    if (!localization) return;
    const std::vector<std::string>& languages = localization->Languages();
    // With one language there is nothing to switch to, and with none the modulo below would divide
    // by zero.
    if (languages.size() < 2) return;
    const auto at = std::find(languages.begin(), languages.end(), localization->CurrentLanguage());
    // Steps to the following language and wraps at the end: with three languages, index 2 leads to
    // (2 + 1) % 3 = 0. A current language missing from the list also leads to index 0.
    const std::size_t next = at == languages.end() ? 0 : (static_cast<std::size_t>(at - languages.begin()) + 1) % languages.size();
    // If the choice is refused, the label and the scene stay as they are.
    if (!ChooseLanguage(languages[next])) return;
    RefreshLanguage();
    // Every text of the scene reads the new language when the scene is built again (from home,
    // where this window opens, a reload loses nothing).
    ReloadMainScene();
}

void SettingWindowHandler::RefreshLanguage() {
    Localization* localization = Runtime::Get().FindService<Localization>();
    if (TextLabel* text = _languageText.Get(); text && localization) text->SetText(localization->Translate("UI/LanguageName"));
}

// Only raises the flag; the time is counted in OnUpdate, since a press sends a single signal
// however long it lasts.
void SettingWindowHandler::OnPressedVersionText() { _isVersionTextPressing = true; }

void SettingWindowHandler::OnReleaseVersionText() { _isVersionTextPressing = false; }

void SettingWindowHandler::OnUpdate() {
    if (!_isVersionTextPressing) {
        // A hold that ended early counts nothing towards the next one.
        if (_versionTextPressingTime != 0.0f) _versionTextPressingTime = 0.0f;
        return;
    }
    // Adds up frame times, so the hold is measured in seconds and does not depend on the frame
    // rate.
    _versionTextPressingTime += Time::DeltaTime();
    if (_versionTextPressingTime > kUnlockHoldSeconds) {
        // Ends the hold while the finger may still be down, so the unlock fires once per press and
        // not on each further frame. The next update then sees the cleared flag and resets the
        // time.
        _isVersionTextPressing = false;
        InGameEvents::Trigger(SystemEventType::RuntimeDebugEnabled);
        OnClickCloseButton();
        Vibration::Play(HapticFeedback::Success);
    }
}

} // namespace encore
