/*
 * Runs the cheat scene: toggles that mirror four static switches, and buttons that change the save
 * data or load another scene. OnCreate binds the handlers and OnStart then sets the toggles from
 * the statics, so from there on a toggle change writes straight to its switch. Being static, the
 * switches keep their values across scene loads until the process ends. The save cheats edit the
 * manager's data in place and do nothing when there is no manager.
 */
#include "game/devmenu/DebugMenuController.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/SceneName.h"
#include "game/devmenu/DebugControlBinding.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MainSceneReload.h"

#include <numeric>
#include <string>
#include <vector>

namespace encore {

namespace {

// Builds the list that unlocks a whole skin list: a count of 3 gives 0, 1, 2, and a count of 0
// gives an empty list.
std::vector<int> AllIndices(std::size_t count) {
    std::vector<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

void DebugMenuController::Register(DataRegistry& registry) {
    registry.Component<DebugMenuController>("DebugMenuController")
        .Field("_showInterstitialToggle", &DebugMenuController::_showInterstitialToggle)
        .Field("_showRewardedToggle", &DebugMenuController::_showRewardedToggle)
        .Field("_showBannerToggle", &DebugMenuController::_showBannerToggle)
        .Field("_sendAnalyticsEventToggle", &DebugMenuController::_sendAnalyticsEventToggle)
        .Field("_selectLevelButton", &DebugMenuController::_selectLevelButton)
        .Field("_deleteAllDataButton", &DebugMenuController::_deleteAllDataButton)
        .Field("_maxCoinButton", &DebugMenuController::_maxCoinButton)
        .Field("_unlockAllSkinsButton", &DebugMenuController::_unlockAllSkinsButton)
        .Field("_selectLangButton", &DebugMenuController::_selectLangButton)
        .Field("_closeButton", &DebugMenuController::_closeButton);
}

void DebugMenuController::OnCreate() {
    BindValueChanged(_showInterstitialToggle.Get(), *this, &DebugMenuController::OnInterstitialToggleChanged);
    BindValueChanged(_showRewardedToggle.Get(), *this, &DebugMenuController::OnRewardedToggleChanged);
    BindValueChanged(_showBannerToggle.Get(), *this, &DebugMenuController::OnBannerToggleChanged);
    BindValueChanged(_sendAnalyticsEventToggle.Get(), *this, &DebugMenuController::OnAnalyticsEventToggleChanged);
    BindButton(_selectLevelButton.Get(), *this, &DebugMenuController::OnClickSelectLevelButton);
    BindButton(_deleteAllDataButton.Get(), *this, &DebugMenuController::OnClickDeleteAllDataButton);
    BindButton(_maxCoinButton.Get(), *this, &DebugMenuController::OnClickMaxCoinButton);
    BindButton(_unlockAllSkinsButton.Get(), *this, &DebugMenuController::OnClickUnlockAllSkinsButton);
    BindButton(_selectLangButton.Get(), *this, &DebugMenuController::OnClickSelectLangButton);
    BindButton(_closeButton.Get(), *this, &DebugMenuController::OnClickCloseButton);
}

void DebugMenuController::OnStart() {
    // Read every static before the first toggle change copies its state back.
    const bool interstitial = ShowInterstitialAds, rewarded = ShowRewardedAds, banner = ShowBannerAds,
               analytics = SendAnalyticsEvent;
    // The handlers are already bound at this point, so a change made here comes back through them
    // and writes the same value to the static it was read from.
    if (Toggle* t = _showInterstitialToggle.Get()) t->SetIsOn(interstitial);
    if (Toggle* t = _showRewardedToggle.Get()) t->SetIsOn(rewarded);
    if (Toggle* t = _showBannerToggle.Get()) t->SetIsOn(banner);
    if (Toggle* t = _sendAnalyticsEventToggle.Get()) t->SetIsOn(analytics);
}

void DebugMenuController::OnClickSelectLevelButton() { Runtime::Get().LoadScene(std::string(SceneName::SelectLevel)); }

void DebugMenuController::OnClickDeleteAllDataButton() {
    if (SaveDataManager* saves = SaveDataManager::Instance()) {
        saves->DeleteAll();
        // Loading after the deletion replaces the data still held in memory; without it the old
        // progress would live on into the new run.
        saves->Load();
    }
    // Runs even without a save manager, so the button leaves this scene either way.
    ReloadMainScene();
}

void DebugMenuController::OnClickMaxCoinButton() {
    if (SaveDataManager* saves = SaveDataManager::Instance()) saves->Data().StoredCoin = kMaxCoin;
}

void DebugMenuController::OnClickUnlockAllSkinsButton() {
    SaveDataManager* saves = SaveDataManager::Instance();
    if (!saves) return;
    const SkinSetting& skins = GameSetting::Skin();
    SaveData& data = saves->Data();
    // Each list is indexed from 0 on its own, so index 0 means a different skin in each of the
    // six, and a count must come from the list that matches the field it fills. Assigning whole
    // lists drops earlier entries, so a second click gives the same result.
    data.UnlockedCommonCharSkins = AllIndices(skins.CharSkinsCommon().size());
    data.UnlockedRareCharSkins = AllIndices(skins.CharSkinsRare().size());
    data.UnlockedEpicCharSkins = AllIndices(skins.CharSkinsEpic().size());
    data.UnlockedCommonBarbellSkins = AllIndices(skins.BarbellSkinsCommon().size());
    data.UnlockedRareBarbellSkins = AllIndices(skins.BarbellSkinsRare().size());
    data.UnlockedEpicBarbellSkins = AllIndices(skins.BarbellSkinsEpic().size());
}

void DebugMenuController::OnClickSelectLangButton() { Runtime::Get().LoadScene(std::string(SceneName::SelectLanguage)); }

// Closing loads the main scene anew instead of returning to a paused one.
void DebugMenuController::OnClickCloseButton() { ReloadMainScene(); }

} // namespace encore
