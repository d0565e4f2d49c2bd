// The developer scene "DebugMenu": cheat buttons (level list, data wipe, coins, skins, language
// list, back to the game) and four process-wide switches. The game flow reads SendAnalyticsEvent
// in debug builds (off: no analytics calls); the three advert switches are only kept. The
// scene's toggles start from these statics and copy their states back into them.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace encore {

class Button;
class DataRegistry;
class Toggle;

class DebugMenuController final : public Component {
public:
    static inline bool ShowInterstitialAds = true;
    static inline bool ShowRewardedAds = true;
    static inline bool ShowBannerAds = true;
    /// Debug builds send analytics calls only while this is on.
    static inline bool SendAnalyticsEvent = false;
    /// The coin count the max-coin cheat sets.
    static constexpr int kMaxCoin = 999999;

    void OnInterstitialToggleChanged(bool isOn) { ShowInterstitialAds = isOn; }
    void OnRewardedToggleChanged(bool isOn) { ShowRewardedAds = isOn; }
    void OnBannerToggleChanged(bool isOn) { ShowBannerAds = isOn; }
    void OnAnalyticsEventToggleChanged(bool isOn) { SendAnalyticsEvent = isOn; }

    /// Loads the scene "SelectLevel".
    void OnClickSelectLevelButton();
    /// Deletes the stored record, reloads the defaults and starts a new run.
    void OnClickDeleteAllDataButton();
    void OnClickMaxCoinButton();
    /// Unlocks every skin of all six skin lists.
    void OnClickUnlockAllSkinsButton();
    /// Loads the scene "SelectLanguage".
    void OnClickSelectLangButton();
    /// Starts a new run.
    void OnClickCloseButton();

    std::string_view TypeName() const override { return "DebugMenuController"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<Toggle> _showInterstitialToggle;
    Ref<Toggle> _showRewardedToggle;
    Ref<Toggle> _showBannerToggle;
    Ref<Toggle> _sendAnalyticsEventToggle;
    Ref<Button> _selectLevelButton;
    Ref<Button> _deleteAllDataButton;
    Ref<Button> _maxCoinButton;
    Ref<Button> _unlockAllSkinsButton;
    Ref<Button> _selectLangButton;
    Ref<Button> _closeButton;
};

} // namespace encore
