// The settings pop-up over the home window: the haptics and sound switches, the language choice,
// the version text and the close button. Holding the version text for longer than the unlock hold time switches
// on the developer menu for the rest of the process.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ui/IWindowLifecycle.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class Image;
class Node;
class RectTransform;
class TextLabel;
class UIManager;

class SettingWindowHandler final : public Component, public IWindowLifecycle {
public:
    /// Seconds the version text must be held (the sum must exceed it).
    static constexpr float kUnlockHoldSeconds = 3.0f;

    void OnClickCloseButton();
    /// Bound to the pointer going down on the version text.
    void OnPressedVersionText();
    /// Bound to the pointer coming up from the version text.
    void OnReleaseVersionText();
    void OnClickVibrationButton();
    void OnClickSoundButton();
    /// Switches to the next enabled language, keeps it as the player's choice and reloads the
    /// main scene so every text reads it.
    void OnClickLanguageButton();
    /// Shows the current language's own name on the language button.
    void RefreshLanguage();
    /// The privacy button stays hidden; its operation does nothing.
    void OnClickGDPRButton() {}
    /// Redraws both switches from the saved record.
    void RefreshSwitches();

    /// Seconds the version text has been held (0 when not held).
    float VersionTextPressingTime() const { return _versionTextPressingTime; }

    void WindowWillAppear() override;
    void WindowDidAppear() override {}
    void WindowWillDisappear() override {}
    void WindowDidDisappear() override;

    std::string_view TypeName() const override { return "SettingWindowHandler"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Ref<RectTransform> _popupBase;
    Ref<Image> _vibrationEnabledSwitch;
    Ref<Image> _soundEnabledSwitch;
    SpriteRef _switchSpriteOn;
    SpriteRef _switchSpriteOff;
    Ref<Node> _privacyButton;
    Ref<UIManager> _uiManager;
    Ref<Button> _closeButton;
    Ref<Button> _versionTextButton;
    Ref<Button> _vibrationButton;
    Ref<Button> _soundButton;
    Ref<Button> _languageButton;
    Ref<TextLabel> _languageText;
    float _versionTextPressingTime = 0.0f;
    bool _isVersionTextPressing = false;
};

} // namespace encore
